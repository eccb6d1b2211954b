// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's image operations and exports as a user meets them, on
// its own X display: save through the (scripted) file dialog into real
// folders, the clipboard read back with xclip, a real external editor
// program, the add-picture overlay on a real screen grab, the pen controls
// and their settings.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "capture/capturecontroller.h"
#include "capture/selectregion.h"
#include "cloud/uploadlauncher.h"
#include "core/appsettings.h"
#include "editor/editordocument.h"
#include "editor/maineditor.h"
#include "editor/screenshot.h"
#include "editor/textmetrics.h"
#include "editor/toolrow.h"
#include "testenv.h"
#include "testrecords.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QtTest>

namespace {

// The colour drawLine paints with; colourChangeRecordsOnlyRealChanges also answers the colour
// dialog with it to offer a line the colour it already has.
const QColor lineColor(255, 0, 0);

// Writes a solid RGB32 PNG under TestEnv::root() and returns its path; a repeated name such as
// "base.png" overwrites the earlier file, so each test opens a fresh picture of the size it asks
// for.
QString writePicture(const QString& name, int w, int h, const QColor& fill = Qt::white)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    const QString path = TestEnv::root() + QLatin1Char('/') + name;
    img.save(path, "png");
    return path;
}

// A thick red line across the middle, as the line tool leaves it.
void drawLine(EditorDocument* doc, int x1, int y1, int x2, int y2, int size = 9)
{
    // Builds the record the line tool would leave, with lineColor and the given pen size.
    DrawObject r = TestRecords::line(x1, y1, x2, y2, lineColor, size);
    // Dropping redo states first means a line drawn after an undo replaces the undone states, as
    // closingAfterUndoToTheSavedStateIsSilent relies on.
    doc->truncateRedo();
    // Ties the record to the image currently shown, so it belongs to that picture in a stack.
    r.imageIndex = doc->currentImageIndex();
    doc->objects.append(r);
    // Records a history state, so the line counts as new work for undo and for the close prompt.
    doc->recordState();
}

// The editor's controls exist once the editor is first used.
QPushButton* button(Screenshot& w, const char* name)
{
    // Called only for its side effect of building the controls; findChild returns nullptr if no
    // child has that object name.
    w.editorCanvas();
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

QSlider* slider(Screenshot& w)
{
    w.editorCanvas();
    // The size slider; the tests compare its value with the pen size in toolState.
    return w.findChild<QSlider*>(QStringLiteral("horizontalSlider"));
}

// The user selects the record at index i (what a click on it does).
void select(EditorDocument* doc, int i)
{
    // Besides the flag, the snapshot keeps the record as it stood when selected, so the editor can
    // compare later changes against it.
    doc->objects[i].selected = true;
    doc->selectedSnapshot = doc->objects.at(i);
}

bool isRed(QRgb c)
{
    // Loose bounds so smoothed edges near pure red still count: (255, 0, 0) and (230, 40, 40)
    // pass, (255, 128, 128) fails.
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

QString readFile(const QString& path)
{
    QFile f(path);
    // A missing file reads as an empty string, so a wait on its line count sees zero until the
    // script first writes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// A small program standing in for an image editor: it appends the argument
// it got to a log.
QString writeEditorScript(const QString& log)
{
    const QString path = TestEnv::root() + QStringLiteral("/fake-editor.sh");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // QString::arg fills only %1 with the log path, leaving printf's %s for the shell, so each run
    // appends its first argument as one line.
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(log).toUtf8());
    f.close();
    // Owner read, write and execute, so the script can be run directly as the configured editor.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// Each private slot is one QtTest case, run in declaration order, with init() called before each
// and initTestCase() once before all.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void saveProposesNextNumberAndWritesPng();
    void cancelledSaveLeavesDocument();
    void failedSaveReportedAndDocumentKept();
    void saveAndEditorWithoutPicture();
    void copyWhileTypingHasFinishedTextOnly();
    void externalEditorGetsAnnotatedPng();
    void externalEditorKeepsDocumentWhenTempUnwritable();
    void externalEditorButtonFollowsSetting();
    void colourChangeRecordsOnlyRealChanges();
    void sizeButtonsRecordOneState();
    void resizedTextIsMeasuredAgain();
    void penStoredAndRestored();
    void cropAndBlurFromTheWindow();
    void addPictureBelow();
    void addPictureCancelledOrTiny();
    // QtTest pairs this with the slot of the same name without the _data suffix and runs that slot
    // once per row.
    void saveNamesWithoutSuffixGetPng_data();
    void saveNamesWithoutSuffixGetPng();
    void stackedPictureSurvivesRestackUndoRedo();
    void closingAsksBeforeDiscardingWork();
    void closingAfterUndoToTheSavedStateIsSilent();
    void newPictureWithoutHistoryAsksFirst();
};

void TestExport::initTestCase()
{
    // Tests close and hide the editor window; without this the application would quit when its
    // last window closed and end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    // Analytics hits go nowhere.
    TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:9/"));
}

void TestExport::init()
{
    // Every setting a test changes is reset here, so nothing leaks between tests: an empty editor
    // path hides the editor button, size 7 and red are the pen defaults penStoredAndRestored
    // expects, and 50 undoes the history size of 0 set by newPictureWithoutHistoryAsksFirst.
    AppSettings::setValue(Keys::externalEditor, QString());
    AppSettings::setValue(Keys::sizeTool, 7);
    AppSettings::setValue(Keys::colorTool, QStringLiteral("red"));
    AppSettings::setValue(Keys::historySize, 50);
}

void TestExport::saveProposesNextNumberAndWritesPng()
{
    const QString folder = TestEnv::desktopDir() + QStringLiteral("/Zorvane/");
    QVERIFY(QDir().mkpath(folder));
    // Two existing numbered files, left empty, so the name proposed for the save has to skip to
    // the next number.
    for (const char* name : {"screenshot1.png", "screenshot2.png"})
        QFile(folder + name).open(QIODevice::WriteOnly);

    AppComposition app;

    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 200, 150));
    drawLine(window.document(), 20, 75, 180, 75);
    const QString target = folder + QStringLiteral("chosen.jpg");
    DialogScript dialogs;
    // Queues the path the next file dialog returns; the click below consumes it.
    dialogs.answer(target);
    QTest::mouseClick(button(window, "bt_save"), Qt::LeftButton);

    // Exactly one dialog: no overwrite question or error report followed the save.
    QCOMPARE(dialogs.asked().size(), 1);
    const DialogRequest& asked = dialogs.asked().first();
    QCOMPARE(asked.kind, DialogRequest::SaveFile);
    QCOMPARE(asked.title, QStringLiteral("Save As"));
    QCOMPARE(asked.initial, folder + QStringLiteral("screenshot3.png"));
    QCOMPARE(asked.text, QStringLiteral("PNG Files (*.png);;All Files (*)"));

    // PNG data under a .jpg name, with the line painted in.
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The PNG file signature: the .jpg suffix the user typed does not choose the format.
    QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QImage saved;
    QVERIFY(saved.load(target, "png"));
    QCOMPARE(saved.size(), QSize(200, 150));
    // The line runs from x 20 to 180 at y 75 with pen size 9, so (100, 75) lies on it and (100,
    // 20) lies far above it.
    QVERIFY(isRed(saved.pixel(100, 75)));
    QCOMPARE(QColor(saved.pixel(100, 20)), QColor(Qt::white));
    // The editor is emptied and hidden.
    QVERIFY(window.document()->screenImage.isNull());
    QVERIFY(!window.isVisible());
}

void TestExport::cancelledSaveLeavesDocument()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 200, 150));
    EditorDocument* doc = window.document();
    drawLine(doc, 20, 75, 180, 75);
    const QImage before = rgb(doc->screenImage);
    // Undo history length, so the test can show that a cancelled save records no state.
    const int states = doc->history.size();

    DialogScript dialogs; // the dialog is cancelled
    QTest::mouseClick(button(window, "bt_save"), Qt::LeftButton);
    QCOMPARE(dialogs.asked().size(), 1);

    // The base image holds no painted line: moving the line leaves no ghost.
    QCOMPARE(rgb(doc->screenImage), before);
    // A record exists from opening, at index 0, and the drawn line is index 1; both survive the
    // cancelled save.
    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->history.size(), states);
    QVERIFY(window.isVisible());
}

void TestExport::failedSaveReportedAndDocumentKept()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 200, 150));
    EditorDocument* doc = window.document();
    drawLine(doc, 20, 75, 180, 75);
    const QImage before = rgb(doc->screenImage);

    // A folder that does not exist, so writing the file must fail.
    const QString target = TestEnv::root() + QStringLiteral("/no/such/folder/shot.png");
    DialogScript dialogs;
    dialogs.answer(target);
    QTest::mouseClick(button(window, "bt_save"), Qt::LeftButton);

    // The file dialog first, then the warning that reports the failure.
    QCOMPARE(dialogs.asked().size(), 2);
    const DialogRequest& report = dialogs.asked().at(1);
    QCOMPARE(report.kind, DialogRequest::Message);
    QCOMPARE(report.icon, QMessageBox::Warning);
    QVERIFY2(report.text.contains(target), qPrintable(report.text));
    // The failed save leaves no partial file behind.
    QVERIFY(!QFile::exists(target));
    QCOMPARE(rgb(doc->screenImage), before);
    QCOMPARE(doc->objects.size(), 2);
    QVERIFY(window.isVisible());
}

void TestExport::saveAndEditorWithoutPicture()
{
    // With an editor configured, the hand-over slot reaches its own check for a missing picture
    // instead of the button being hidden.
    AppSettings::setValue(Keys::externalEditor, writeEditorScript(TestEnv::root() + "/unused"));
    AppComposition app;
    Screenshot& window = *app.editor();
    DialogScript dialogs;
    // Slots are called by name, bypassing button visibility; invokeMethod returns false if no such
    // slot exists, which QVERIFY turns into a failure.
    QVERIFY(QMetaObject::invokeMethod(&window, "clickSave"));
    QVERIFY(QMetaObject::invokeMethod(&window, "on_bt_external_editor_clicked"));
    // Each of the two actions reported with one message of its own.
    QCOMPARE(dialogs.asked().size(), 2);
    for (const DialogRequest& r : dialogs.asked()) {
        QCOMPARE(r.kind, DialogRequest::Message);
        QCOMPARE(r.text, QStringLiteral("Capture screen first"));
    }
    // Copy without a picture does nothing.
    QVERIFY(QMetaObject::invokeMethod(&window, "toClipBoardCopy"));
    QCOMPARE(dialogs.asked().size(), 2);
}

void TestExport::copyWhileTypingHasFinishedTextOnly()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 300, 200));
    // Mouse events only land once the window is mapped on the display.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    EditorDocument* doc = window.document();

    // Text tool, a click on the picture, typing: the text is still in entry.
    QTest::mouseClick(button(window, "bt_tool_text"), Qt::LeftButton);
    // The click goes to the window, so canvas point (40, 50) is mapped into window coordinates
    // first.
    const QPoint at = window.editorCanvas()->mapTo(&window, QPoint(40, 50));
    QTest::mouseClick(&window, Qt::LeftButton, {}, at);
    // Waits for the text entry to take keyboard focus before typing into it.
    QVERIFY(TestEnv::waitFor([&] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("WW"));
    // Two typed characters put the cursor at 2, while the text is not yet a record: only the
    // record from opening exists.
    QCOMPARE(doc->toolState->cursorPos, 2);
    QCOMPARE(doc->objects.size(), 1);

    QTest::mouseClick(button(window, "bt_copy"), Qt::LeftButton);
    // Copying finishes the text first, so it becomes a record holding the typed characters.
    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->objects.last().text, QStringLiteral("WW"));

    // The clipboard is read back as PNG through xclip.
    const QByteArray png = TestEnv::clipboardData(QStringLiteral("image/png"));
    QImage copied;
    QVERIFY2(copied.loadFromData(png, "png"), "no PNG on the clipboard");
    QCOMPARE(copied.size(), QSize(300, 200));
    // The text in the pen colour, no black caret or dashed frame anywhere.
    int red = 0;
    int dark = 0;
    for (int y = 0; y < copied.height(); ++y) {
        for (int x = 0; x < copied.width(); ++x) {
            const QRgb c = copied.pixel(x, y);
            red += isRed(c);
            // On a white base, a pixel dark in all three channels can only come from a caret or
            // frame painted into the copy.
            dark += qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
        }
    }
    // More than 20 red pixels shows the text itself was painted.
    QVERIFY(red > 20);
    QCOMPARE(dark, 0);
    // The document stays open.
    QVERIFY(!doc->screenImage.isNull());
    QVERIFY(window.isVisible());
}

void TestExport::externalEditorGetsAnnotatedPng()
{
    const QString log = TestEnv::root() + QStringLiteral("/editor.log");
    AppSettings::setValue(Keys::externalEditor, writeEditorScript(log));
    AppComposition app;
    Screenshot& window = *app.editor();
    QStringList handed;
    // Two rounds, each reopening a picture, because each hand-over empties the editor and hides
    // it.
    for (int round = 0; round < 2; ++round) {
        app.capture()->openFile(writePicture("base.png", 120, 90));
        QVERIFY(!button(window, "bt_external_editor")->isHidden());
        drawLine(window.document(), 10, 45, 110, 45);
        QTest::mouseClick(button(window, "bt_external_editor"), Qt::LeftButton);
        // The script runs as a separate process, so the test polls until the log holds one line
        // per hand-over so far.
        QVERIFY(TestEnv::waitFor([&] { return readFile(log).count('\n') == round + 1; }));
        QVERIFY(window.document()->screenImage.isNull());
        QVERIFY(!window.isVisible());
    }
    handed = readFile(log).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(handed.size(), 2);
    // Two hand-overs (within a second or not) never share a file.
    QVERIFY(handed.at(0) != handed.at(1));
    for (const QString& path : handed) {
        // The file handed over lies directly in QDir::tempPath().
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY2(QFileInfo(path).fileName().startsWith("screenshot_"), qPrintable(path));
        QImage picture;
        QVERIFY(picture.load(path, "png"));
        // (60, 45) lies on the line drawn from (10, 45) to (110, 45).
        QVERIFY(isRed(picture.pixel(60, 45)));
    }
}

void TestExport::externalEditorKeepsDocumentWhenTempUnwritable()
{
    const QString log = TestEnv::root() + QStringLiteral("/unwritable-editor.log");
    AppSettings::setValue(Keys::externalEditor, writeEditorScript(log));
    // A plain file where the temporary folder should be, and no folder at all.
    const QString notAFolder = writePicture("not-a-folder", 2, 2);
    // One temporary folder path names a plain file, the other a folder whose parent is missing.
    const QStringList tempDirs = {notAFolder, TestEnv::root() + "/gone/tmp"};
    // The current TMPDIR, kept so it can be put back right after the click.
    const QByteArray tmp = qgetenv("TMPDIR");
    for (const QString& tempDir : tempDirs) {
        AppComposition app;
        Screenshot& window = *app.editor();
        app.capture()->openFile(writePicture("base.png", 120, 90));
        drawLine(window.document(), 10, 45, 110, 45);

        // QDir::tempPath() follows TMPDIR on Unix, so only this click sees the unusable folder.
        qputenv("TMPDIR", QFile::encodeName(tempDir));
        DialogScript dialogs;
        QTest::mouseClick(button(window, "bt_external_editor"), Qt::LeftButton);
        qputenv("TMPDIR", tmp);

        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().first().icon, QMessageBox::Warning);
        // Only the plain-file case is checked for the full intended path in the message.
        if (tempDir == notAFolder)
            QVERIFY(dialogs.asked().first().text.contains(notAFolder + "/screenshot_"));
        QCOMPARE(window.document()->objects.size(), 2);
        QVERIFY(!window.document()->screenImage.isNull());
        QVERIFY(window.isVisible());
    }
    // Nothing was written elsewhere instead, and the editor never started.
    QVERIFY(QDir(QStringLiteral("/")).entryList({"screenshot_*"}).isEmpty());
    // Gives a wrongly started editor script time to write its log before its absence is checked.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(log));
}

void TestExport::externalEditorButtonFollowsSetting()
{
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        app.capture()->openFile(writePicture("base.png", 120, 90));
        // init() left the editor path empty, so the button starts hidden.
        QVERIFY(button(window, "bt_external_editor")->isHidden());
        // Chosen while the editor is open: the button comes at once.
        AppSettings::setValue(Keys::externalEditor, writeEditorScript(TestEnv::root() + "/log"));
        QVERIFY(button(window, "bt_external_editor")->isVisible());
        AppSettings::setValue(Keys::externalEditor, QString());
        QVERIFY(button(window, "bt_external_editor")->isHidden());
    }
    AppSettings::setValue(Keys::externalEditor, writeEditorScript(TestEnv::root() + "/log"));
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 120, 90));
    QPushButton* editorButton = button(window, "bt_external_editor");
    QVERIFY(editorButton->isVisible());
    // The button's icon offers a 25 by 25 size.
    QCOMPARE(editorButton->icon().availableSizes().value(0), QSize(25, 25));

    // Emptied in the file by another program: the press only hides the button.
    AppSettings::open()->setValue(QLatin1String(Keys::externalEditor.name), QString());
    QVERIFY(editorButton->isVisible());
    DialogScript dialogs;
    QTest::mouseClick(editorButton, Qt::LeftButton);
    // The press reads the empty setting and only hides the button: no message, and the document
    // stays.
    QVERIFY(editorButton->isHidden());
    QVERIFY(dialogs.asked().isEmpty());
    QVERIFY(!window.document()->screenImage.isNull());
    QVERIFY(window.isVisible());
}

void TestExport::colourChangeRecordsOnlyRealChanges()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 120, 90));
    EditorDocument* doc = window.document();
    drawLine(doc, 10, 45, 110, 45);
    // Selects the drawn line, index 1, so colour changes apply to it.
    select(doc, 1);
    const int states = doc->history.size();

    DialogScript dialogs;
    dialogs.answer(lineColor); // the colour it already has
    QTest::mouseClick(button(window, "bt_color"), Qt::LeftButton);
    QCOMPARE(dialogs.asked().first().kind, DialogRequest::Color);
    QCOMPARE(dialogs.asked().first().title, QStringLiteral("Select color"));
    QCOMPARE(doc->history.size(), states);

    dialogs.answer(QColor(Qt::blue));
    QTest::mouseClick(button(window, "bt_color"), Qt::LeftButton);
    // The second dialog opens on the selected line's current colour, as a hex name.
    QCOMPARE(dialogs.asked().at(1).initial, QStringLiteral("#ff0000"));
    QCOMPARE(doc->objects.at(1).color, QColor(Qt::blue));
    QCOMPARE(doc->toolState->color, QColor(Qt::blue));
    // The colour button shows the chosen colour in its style sheet.
    QVERIFY(button(window, "bt_color")->styleSheet().contains("background-color: #0000ff;"));
    QCOMPARE(doc->history.size(), states + 1);

    // Blue once more: nothing to record. Cancelled: nothing at all.
    dialogs.answer(QColor(Qt::blue));
    QTest::mouseClick(button(window, "bt_color"), Qt::LeftButton);
    QTest::mouseClick(button(window, "bt_color"), Qt::LeftButton);
    QCOMPARE(doc->history.size(), states + 1);
    QCOMPARE(doc->toolState->color, QColor(Qt::blue));

    // One undo reverts the single recorded colour change.
    doc->undo();
    QCOMPARE(doc->objects.at(1).color, lineColor);
}

void TestExport::sizeButtonsRecordOneState()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 120, 90));
    EditorDocument* doc = window.document();
    // Drawn at size 7, the same as the pen from init(), so the slider starts at 7.
    drawLine(doc, 10, 45, 110, 45, 7);
    select(doc, 1);
    const int states = doc->history.size();
    QCOMPARE(slider(window)->value(), 7);

    // The plus button changes the slider, the pen and the selected line together, and records one
    // state.
    QTest::mouseClick(button(window, "bt_size_plus"), Qt::LeftButton);
    QCOMPARE(slider(window)->value(), 8);
    QCOMPARE(doc->toolState->size, 8);
    QCOMPARE(doc->objects.at(1).size, 8);
    QCOMPARE(doc->history.size(), states + 1);

    QTest::mouseClick(button(window, "bt_size_minus"), Qt::LeftButton);
    QCOMPARE(doc->objects.at(1).size, 7); // back to the grabbed size
    QCOMPARE(doc->history.size(), states + 2);

    // Moving the slider also resizes the selected line.
    slider(window)->setValue(12);
    QCOMPARE(doc->objects.at(1).size, 12);
    const int at12 = doc->history.size();
    // At 12 the plus button changes nothing, so no state is recorded; 12 is also the size an
    // out-of-range stored value falls back to.
    QTest::mouseClick(button(window, "bt_size_plus"), Qt::LeftButton);
    QCOMPARE(slider(window)->value(), 12);
    QCOMPARE(doc->objects.at(1).size, 12);
    QCOMPARE(doc->history.size(), at12);

    // Nothing selected: only the pen changes.
    doc->clearSelection();
    QTest::mouseClick(button(window, "bt_size_minus"), Qt::LeftButton);
    QCOMPARE(doc->toolState->size, 11);
    QCOMPARE(doc->objects.at(1).size, 12);
    QCOMPARE(doc->history.size(), at12);
}

void TestExport::resizedTextIsMeasuredAgain()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 300, 200));
    EditorDocument* doc = window.document();
    DrawObject text;
    text.kind = text.KindText;
    text.text = QStringLiteral("ab\nwide line");
    text.size = 7;
    text.color = lineColor;
    text.x1 = 10;
    text.y1 = 20;
    // Fills in the record's width, height and end point for its text and size.
    TextMetrics::measure(text);
    text.imageIndex = doc->currentImageIndex();
    doc->objects.append(text);
    doc->pushHistory();
    select(doc, 1);

    // Raising the size measures the text again: width is the widest of the two lines at size 8,
    // height is two line heights, and the end point is the start plus that extent.
    QTest::mouseClick(button(window, "bt_size_plus"), Qt::LeftButton);
    const DrawObject& r = doc->objects.at(1);
    QCOMPARE(r.size, 8);
    QCOMPARE(r.width, TextMetrics::widestLine(r.text, 8));
    QCOMPARE(r.height, 2 * TextMetrics::lineHeight(8));
    QVERIFY(r.width > text.width);
    QCOMPARE(r.x2, 10 + r.width);
    QCOMPARE(r.y2, 20 + r.height);
}

void TestExport::penStoredAndRestored()
{
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        // The pen starts from the settings init() wrote.
        QCOMPARE(window.document()->toolState->size, 7);
        QCOMPARE(window.document()->toolState->color, QColor(Qt::red));
        slider(window)->setValue(9);
        DialogScript dialogs;
        // The pen colour chosen here is stored as "#0080ff".
        dialogs.answer(QColor(0, 128, 255));
        QTest::mouseClick(button(window, "bt_color"), Qt::LeftButton);
        // The highlighter has a colour of its own, a translucent yellow at
        // first; one chosen for it stays translucent and leaves the pen's.
        window.toolRow()->highlighter()->click();
        // The highlighter uses alpha 0x66.
        QCOMPARE(window.document()->toolState->color, QColor(255, 255, 0, 0x66));
        QVERIFY(button(window, "bt_color")->styleSheet().contains("#ffff00"));
        dialogs.answer(QColor(0, 160, 0));
        QTest::mouseClick(button(window, "bt_color"), Qt::LeftButton);
        // The dialog opens on the highlighter colour without its alpha.
        QCOMPARE(dialogs.asked().at(1).initial, QStringLiteral("#ffff00"));
        // The chosen green gets the highlighter's alpha added.
        QCOMPARE(window.document()->toolState->color, QColor(0, 160, 0, 0x66));
        window.toolRow()->pen()->click();
        QCOMPARE(window.document()->toolState->color, QColor(0, 128, 255));
    }
    // Read after the first composition is gone, so the values must already be in the settings.
    QCOMPARE(AppSettings::value(Keys::sizeTool).toInt(), 9);
    QCOMPARE(AppSettings::text(Keys::colorTool), QStringLiteral("#0080ff"));
    // Stored with alpha first, in #AARRGGBB form.
    QCOMPARE(AppSettings::text(Keys::highlighterColor), QStringLiteral("#6600a000"));
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        QCOMPARE(window.document()->toolState->size, 9);
        QCOMPARE(slider(window)->value(), 9);
        QCOMPARE(window.document()->toolState->color, QColor(0, 128, 255));
        QVERIFY(button(window, "bt_color")->styleSheet().contains("#0080ff"));
        window.toolRow()->highlighter()->click();
        QCOMPARE(window.document()->toolState->color, QColor(0, 160, 0, 0x66));
    }
    // Values nobody could have chosen fall back to usable ones.
    AppSettings::setValue(Keys::sizeTool, 40);
    AppSettings::setValue(Keys::colorTool, QStringLiteral("no such colour"));
    AppSettings::setValue(Keys::highlighterColor, QStringLiteral("no such colour"));
    AppComposition app;
    Screenshot& window = *app.editor();
    // A stored size of 40 falls back to 12, and unreadable colour names fall back to red and the
    // translucent yellow.
    QCOMPARE(window.document()->toolState->size, 12);
    QCOMPARE(window.document()->toolState->color, QColor(Qt::red));
    window.toolRow()->highlighter()->click();
    QCOMPARE(window.document()->toolState->color, QColor(255, 255, 0, 0x66));
}

void TestExport::cropAndBlurFromTheWindow()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 200, 150, Qt::white));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    EditorDocument* doc = window.document();
    // A black square in the middle to blur and crop.
    {
        // Covers x 80 to 119 and y 60 to 89; the square also goes into the first image history
        // entry, so undoing back to it shows the square again.
        QPixmap image = doc->screenImage;
        QPainter p(&image);
        p.fillRect(80, 60, 40, 30, Qt::black);
        p.end();
        doc->screenImage = image;
        doc->imageHistory[0] = image;
    }
    MainEditor* canvas = window.editorCanvas();
    // Picks a tool by its button and drags on the canvas, with the points mapped into window
    // coordinates since the events go to the window.
    auto drag = [&](const char* tool, QPoint from, QPoint to) {
        QTest::mouseClick(button(window, tool), Qt::LeftButton);
        QTest::mousePress(&window, Qt::LeftButton, {}, canvas->mapTo(&window, from));
        QTest::mouseMove(&window, canvas->mapTo(&window, to));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, canvas->mapTo(&window, to));
    };

    // The blur region covers the whole square and some white around it.
    drag("bt_tool_blur", QPoint(70, 50), QPoint(130, 100));
    QCOMPARE(doc->screenImage.size(), QSize(200, 150));
    // The blur adds one image history entry.
    QCOMPARE(doc->imageHistory.size(), 2);
    const QImage blurred = rgb(doc->screenImage);
    QVERIFY(qGray(blurred.pixel(100, 75)) > 0);                 // the edge got soft
    QCOMPARE(QColor(blurred.pixel(10, 10)), QColor(Qt::white)); // outside untouched
    // The canvas shows the same image as the document.
    QCOMPARE(rgb(canvas->pixmap(Qt::ReturnByValue)), blurred);

    // Here the far corner is excluded: (50, 40) to (150, 120) gives a 100 by 80 crop.
    drag("bt_crop", QPoint(50, 40), QPoint(150, 120));
    QCOMPARE(doc->screenImage.size(), QSize(100, 80));
    // The canvas limits its size to the cropped image.
    QCOMPARE(canvas->maximumSize(), QSize(100, 80));
    QCOMPARE(rgb(doc->screenImage), blurred.copy(50, 40, 100, 80));

    QTest::mouseClick(button(window, "bt_undo"), Qt::LeftButton);
    QCOMPARE(doc->screenImage.size(), QSize(200, 150));
    QTest::mouseClick(button(window, "bt_undo"), Qt::LeftButton);
    // Undoing the crop and then the blur brings the hard black square back.
    QCOMPARE(qGray(rgb(doc->screenImage).pixel(100, 75)), 0);
}

void TestExport::addPictureBelow()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    // A dark base colour, so the white padding added beside it can be told apart.
    app.capture()->openFile(writePicture("base.png", 200, 150, QColor(10, 20, 30)));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    EditorDocument* doc = window.document();

    // The click opens a region overlay, found by polling the visible top-level widgets.
    QTest::mouseClick(button(window, "bt_add_picture"), Qt::LeftButton);
    SelectRegion* overlay = nullptr;
    QVERIFY(TestEnv::waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* s = qobject_cast<SelectRegion*>(w); s && s->isVisible())
                overlay = s;
        }
        return overlay != nullptr;
    }));
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QPoint from = desktop.topLeft() + QPoint(400, 300);
    // The selection is emitted directly rather than dragged; both ends included, (400, 300) to
    // (699, 399) is 300 by 100.
    emit overlay->regionSelected(from, from + QPoint(299, 99)); // both ends included

    // The grab goes below the base: width max(200, 300) = 300, height 150 + 100 = 250.
    QCOMPARE(doc->screenImage.size(), QSize(300, 250));
    const QImage stacked = rgb(doc->screenImage);
    QCOMPARE(QColor(stacked.pixel(5, 5)), QColor(10, 20, 30));
    // The strip right of the narrower base, x 200 to 299 over its 150 rows, is padded white.
    QCOMPARE(stacked.copy(200, 0, 100, 150), [] {
        QImage white(100, 150, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }());
    QCOMPARE(window.editorCanvas()->size(), QSize(300, 250));
    QCOMPARE(doc->imageHistory.size(), 2);
    // The window comes back after the overlay, not left minimized.
    QVERIFY(window.isVisible() && !window.isMinimized());

    // One undo removes the added grab.
    QTest::mouseClick(button(window, "bt_undo"), Qt::LeftButton);
    QCOMPARE(doc->screenImage.size(), QSize(200, 150));
}

void TestExport::addPictureCancelledOrTiny()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 200, 150));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    EditorDocument* doc = window.document();
    // Polls for a visible overlay and returns nullptr if none shows in time; the callers check
    // with QVERIFY.
    auto overlay = [] {
        SelectRegion* found = nullptr;
        TestEnv::waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* s = qobject_cast<SelectRegion*>(w); s && s->isVisible())
                    found = s;
            }
            return found != nullptr;
        });
        return found;
    };

    QTest::mouseClick(button(window, "bt_add_picture"), Qt::LeftButton);
    SelectRegion* first = overlay();
    QVERIFY(first);
    // Both points at (-1, -1), which the editor takes as a cancelled selection.
    emit first->regionSelected(QPoint(-1, -1), QPoint(-1, -1));
    QCOMPARE(doc->screenImage.size(), QSize(200, 150));
    // Nothing is recorded after the cancel.
    QCOMPARE(doc->history.size(), 1);
    QVERIFY(TestEnv::waitFor([&] { return window.isVisible() && !window.isMinimized(); }));

    // A selection of 10 pixels or less adds the whole grab.
    QTest::mouseClick(button(window, "bt_add_picture"), Qt::LeftButton);
    SelectRegion* second = overlay();
    QVERIFY(second);
    const QPoint at =
        QGuiApplication::primaryScreen()->virtualGeometry().topLeft() + QPoint(50, 50);
    // Both ends included, 9 + 1 = 10 pixels wide, at the limit for taking the whole grab.
    emit second->regionSelected(at, at + QPoint(9, 40)); // 10 pixels wide
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    // The whole desktop grab goes below: width is the larger of 200 and the desktop width, height
    // is 150 plus the desktop height.
    QCOMPARE(doc->screenImage.size(), QSize(qMax(200, desktop.width()), 150 + desktop.height()));
}

// QTEST_MAIN provides main() for this test class; the moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestExport)
#include "tst_export.moc"

void TestExport::saveNamesWithoutSuffixGetPng_data()
{
    // The name typed into the save dialog and the name of the file expected on disk.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // A missing suffix or a bare trailing dot gets ".png", while an existing suffix is kept.
    QTest::newRow("no suffix") << "report"
                               << "report.png";
    QTest::newRow("trailing dot") << "report."
                                  << "report.png";
    QTest::newRow("other suffix") << "report.jpg"
                                  << "report.jpg";
    QTest::newRow("png") << "report.png"
                         << "report.png";
}

void TestExport::saveNamesWithoutSuffixGetPng()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    const QString folder = TestEnv::desktopDir() + QStringLiteral("/Zorvane/");
    // Removed first, so the file's presence afterwards proves this run wrote it.
    QFile::remove(folder + written);
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 120, 90));
    DialogScript dialogs;
    dialogs.answer(folder + typed);
    QTest::mouseClick(button(window, "bt_save"), Qt::LeftButton);
    QCOMPARE(dialogs.asked().size(), 1);
    QFile file(folder + written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    // When the name was changed, the typed name was not written as well.
    if (typed != written)
        QVERIFY(!QFile::exists(folder + typed));
    QVERIFY(!window.isVisible());
}

void TestExport::stackedPictureSurvivesRestackUndoRedo()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("top.png", 120, 90, Qt::white));
    EditorDocument* doc = window.document();
    drawLine(doc, 10, 45, 110, 45);
    // A second image dropped onto the editor goes below the first.
    app.capture()->openDroppedFiles({writePicture("bottom.png", 120, 60, Qt::blue)});
    // Width 120, height 90 + 60.
    const QSize stacked(120, 150);
    QCOMPARE(doc->screenImage.size(), stacked);

    // The older line goes one place up, then undo and redo.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    select(doc, 1);
    // Moves the selected line one place up, from index 1 to index 2.
    QTest::keyClick(&window, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(doc->objects.at(2).kind, doc->objects.at(2).KindLine);
    QTest::mouseClick(button(window, "bt_undo"), Qt::LeftButton);
    // Undo steps back one history state, from the last to the one before it.
    QCOMPARE(doc->historyIndex, doc->history.size() - 2);
    // Undoing and redoing the move keeps the stacked image at its full size.
    QCOMPARE(doc->screenImage.size(), stacked);
    QTest::mouseClick(button(window, "bt_redo"), Qt::LeftButton);
    QCOMPARE(doc->screenImage.size(), stacked);
    // (5, 140) lies in the lower 60 rows, where the blue dropped picture sits.
    QCOMPARE(rgb(doc->screenImage).pixelColor(5, 140), QColor(Qt::blue));
}

void TestExport::closingAsksBeforeDiscardingWork()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 120, 90));
    // Nothing drawn yet: closing is silent.
    {
        DialogScript dialogs;
        // Closing an untouched picture asks nothing and hides the window.
        window.close();
        QVERIFY(dialogs.asked().isEmpty());
        QVERIFY(!window.isVisible());
    }
    app.capture()->openFile(writePicture("base.png", 120, 90));
    drawLine(window.document(), 10, 45, 110, 45);
    {
        DialogScript dialogs;
        // Cancel in the discard question keeps the window and both records.
        dialogs.answer(int(QMessageBox::Cancel));
        window.close();
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().at(0).title, QStringLiteral("Zorvane"));
        QVERIFY(window.isVisible());
        QCOMPARE(window.document()->objects.size(), 2);
    }
    // Copied: the work is safe, closing is silent again.
    QVERIFY(QMetaObject::invokeMethod(&window, "toClipBoardCopy"));
    {
        DialogScript dialogs;
        window.close();
        QVERIFY(dialogs.asked().isEmpty());
        QVERIFY(!window.isVisible());
        QVERIFY(window.document()->isEmpty());
    }
    // Quitting from the tray asks too; Cancel keeps the program and the work.
    app.capture()->openFile(writePicture("base.png", 120, 90));
    drawLine(window.document(), 10, 45, 110, 45);
    DialogScript dialogs;
    dialogs.answer(int(QMessageBox::Cancel));
    // Triggers the tray menu's last action, which asks the same question.
    app.tray()->systemTrayMenu()->actions().last()->trigger();
    QCOMPARE(dialogs.asked().size(), 1);
    QVERIFY(window.isVisible());
    QCOMPARE(window.document()->objects.size(), 2);
}

void TestExport::closingAfterUndoToTheSavedStateIsSilent()
{
    AppComposition app;
    Screenshot& window = *app.editor();
    QPushButton* undo = button(window, "bt_undo");
    QPushButton* redo = button(window, "bt_redo");
    // Queues Cancel, so if a question is asked the window stays open; returns true when nothing
    // was asked.
    const auto closesSilently = [&] {
        DialogScript dialogs;
        dialogs.answer(int(QMessageBox::Cancel));
        window.close();
        return dialogs.asked().isEmpty();
    };
    // Drawn and undone: the picture is as it arrived.
    app.capture()->openFile(writePicture("base.png", 120, 90));
    drawLine(window.document(), 10, 45, 110, 45);
    // Undo returns to the picture as it arrived, which counts as nothing to lose.
    undo->click();
    QVERIFY(closesSilently());
    QVERIFY(!window.isVisible());

    // Copied with a line, then undone: the copy differs from what is shown
    // until redo brings the line back.
    app.capture()->openFile(writePicture("base.png", 120, 90));
    drawLine(window.document(), 10, 45, 110, 45);
    QVERIFY(QMetaObject::invokeMethod(&window, "toClipBoardCopy"));
    undo->click();
    // The copy held the line and the shown state lacks it, so closing asks and Cancel keeps the
    // window.
    QVERIFY(!closesSilently());
    QVERIFY(window.isVisible());
    // Redo brings back the copied state, so closing is silent again.
    redo->click();
    QVERIFY(closesSilently());

    // Another line in the copied one's place stands where it stood in the
    // history, yet it is new work.
    app.capture()->openFile(writePicture("base.png", 120, 90));
    drawLine(window.document(), 10, 45, 110, 45);
    QVERIFY(QMetaObject::invokeMethod(&window, "toClipBoardCopy"));
    undo->click();
    // The new line takes the undone line's place in the history.
    drawLine(window.document(), 10, 20, 110, 20);
    // Although it stands at the same history position as the copied state, it differs from the
    // copy, so closing asks.
    QVERIFY(!closesSilently());
    undo->click();
    // Back at the picture as it arrived, closing still asks, because the copy held a line.
    QVERIFY(!closesSilently());
    QCOMPARE(window.document()->objects.size(), 1);
}

void TestExport::newPictureWithoutHistoryAsksFirst()
{
    // With the history off, unsaved work has nowhere to go: a new picture
    // asks before it takes its place, as closing does.
    AppSettings::setValue(Keys::historySize, 0);
    AppComposition app;
    Screenshot& window = *app.editor();
    app.capture()->openFile(writePicture("base.png", 120, 90));
    drawLine(window.document(), 10, 45, 110, 45);
    const QString next = writePicture("next.png", 60, 40, Qt::blue);
    {
        DialogScript dialogs;
        dialogs.answer(int(QMessageBox::Cancel));
        // One Cancel each for the two questions asked below: one by opening a file, one by
        // starting a capture.
        dialogs.answer(int(QMessageBox::Cancel));
        // Records whether a capture begins despite the Cancel.
        QSignalSpy started(app.capture(), &CaptureController::captureStarted);
        app.capture()->openFile(next);
        app.capture()->clickCapture();
        QCOMPARE(dialogs.asked().size(), 2);
        // Kept: the picture, its line and the window, and no capture began.
        QVERIFY(started.isEmpty());
        QVERIFY(window.isVisible());
        QCOMPARE(window.document()->screenImage.size(), QSize(120, 90));
        QCOMPARE(window.document()->objects.size(), 2);
    }
    DialogScript dialogs;
    // Discard lets the new picture replace the old one and its line, leaving only the record from
    // opening.
    dialogs.answer(int(QMessageBox::Discard));
    app.capture()->openFile(next);
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(window.document()->screenImage.size(), QSize(60, 40));
    QCOMPARE(window.document()->objects.size(), 1);
}
