// SPDX-License-Identifier: GPL-3.0-or-later
// Editable project files as a user meets them, on their own X display: a
// picture with every annotation kind saved as a project and opened again
// through each way in (the tray's open entry, a drop on the editor, "zorvane
// open FILE" run from a shell) draws the very same pixels, keeps every
// annotation editable and starts its history there; files from a newer
// version and damaged files are refused with a clear message and change
// nothing.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "core/appsettings.h"
#include "editor/editordocument.h"
#include "editor/maineditor.h"
#include "editor/projectfile.h"
#include "editor/screenshot.h"
#include "editor/textmetrics.h"
#include "testenv.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QtTest>

#include <quazip.h>
#include <quazipfile.h>

namespace {

// Shared by gradient(), by the normalize() call on every record, and by the size check after undo
// in roundTrip.
const QSize imageSize(420, 300);

QPixmap gradient()
{
    QImage img(imageSize, QImage::Format_RGB32);
    // Red rises across and green rises down, so shifted drawing shows up in a pixel comparison;
    // e.g. x = 210 gives 210 * 255 / 420 = 127, and the last column gives 254.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / img.width(), y * 255 / img.height(), 160));
    return QPixmap::fromImage(img);
}

// Every kind in its variants: filled and hollow, half-transparent, without
// antialiasing, the three text styles, strokes, steps, a record cut by a crop.
QList<DrawObject> scene()
{
    // A default record, used only to reach the Kind constants.
    const DrawObject k;
    QList<DrawObject> records;
    // Builds a record, appends it and returns a reference to the list's last element so that the
    // caller can set one more field; each caller uses that reference before the next add, because
    // a later append may reallocate the list and leave the reference dangling.
    const auto add = [&](int kind, int x1, int y1, int x2, int y2, const QColor& color,
                         int size) -> DrawObject& {
        DrawObject r;
        r.kind = kind;
        r.size = size;
        r.color = color;
        r.x1 = x1;
        r.y1 = y1;
        r.x2 = x2;
        r.y2 = y2;
        r.normalize(imageSize.width(), imageSize.height());
        records << r;
        return records.last();
    };
    // Order matters: index 1 is the line roundTrip shortens, index 3 is the first square that gets
    // clipped, index 11 is the first step, and 16 records are made in all.
    add(k.KindLine, 10, 10, 200, 60, Qt::red, 6).roundCap = false;
    add(k.KindLine, 10, 70, 200, 90, QColor(0, 128, 0), 3).antialiased = false;
    add(k.KindArrow, 220, 20, 400, 120, Qt::blue, 5).opacity = 0.5f;
    add(k.KindSquare, 30, 100, 150, 180, Qt::magenta, 4);
    add(k.KindSquare, 160, 130, 260, 190, QColor(10, 200, 200), 4).filled = true;
    add(k.KindEllipse, 270, 130, 400, 220, Qt::darkYellow, 7);
    add(k.KindEllipse, 300, 230, 380, 290, Qt::darkCyan, 2).filled = true;
    add(k.KindPixelate, 20, 200, 120, 280, Qt::black, 8);
    DrawObject& pen = add(k.KindPen, 130, 200, 260, 290, QColor(200, 0, 120), 5);
    pen.path = QPolygon({QPoint(0, 0), QPoint(60, 40), QPoint(120, 10), QPoint(130, 90)});
    DrawObject& marker = add(k.KindHighlighter, 20, 40, 220, 50, Qt::yellow, 12);
    marker.path = QPolygon({QPoint(0, 0), QPoint(100, 4), QPoint(200, 10)});
    add(k.KindHighlighter, 240, 240, 300, 270, QColor(120, 255, 120), 10).filled = true;
    // Steps get a zero-size box and no text; their number comes from the document's step count,
    // which is why roundTrip takes the expected step text from the opened record.
    add(k.KindStep, 60, 150, 60, 150, Qt::red, 6);
    add(k.KindStep, 380, 40, 380, 40, Qt::blue, 8);
    for (int style = 0; style < 3; ++style) {
        DrawObject& text =
            add(k.KindText, 240 + style * 40, 60 + style * 22, 0, 0, QColor(30, 30, 30), 3 + style);
        text.text = style == 1 ? QStringLiteral("two\nlines") : QStringLiteral("Ag %1").arg(style);
        text.textStyle = style;
        // Runs only after text and textStyle are set, so its result belongs to the finished record
        // that is compared after opening.
        TextMetrics::measure(text);
    }
    // What a crop cut away stays away.
    records[3].clip = QRect(30, 100, 80, 60);
    return records;
}

// The picture as Copy, Save and Upload send it, drawn by a canvas of its own
// that keeps no layers: the same records give the same pixels, whatever the
// editor's canvas has cached.
QImage exported(Screenshot& editor)
{
    MainEditor canvas;
    canvas.setDocument(editor.document());
    // Starts from a copy of the document's plain picture, onto which exportTo draws the
    // annotations.
    QPixmap target = editor.document()->screenImage;
    canvas.exportTo(&target);
    return rgb(target);
}

// Adds each record the way an edit would: clear redo, tie it to the current image, append, and
// record a history state. The document can therefore undo after loading, which refusals relies on.
void load(Screenshot& editor, const QList<DrawObject>& records, int stepStart = 1)
{
    editor.showCapture(gradient());
    EditorDocument* doc = editor.document();
    // Iterated by value, so setting imageIndex changes only the copy that is appended.
    for (DrawObject r : records) {
        doc->truncateRedo();
        r.imageIndex = doc->currentImageIndex();
        doc->objects.append(r);
        doc->recordState();
    }
    doc->setStepStart(stepStart);
}

// Drops image-marker records and zeroes imageIndex, so records loaded into one image slot compare
// equal to the same records opened from a file.
QList<DrawObject> annotations(const EditorDocument* doc)
{
    QList<DrawObject> found;
    for (DrawObject r : doc->objects) {
        if (r.kind == r.KindImageMarker)
            continue;
        r.imageIndex = 0;
        found << r;
    }
    return found;
}

// Builds an archive in memory, writing the entries in the order given, so each refusal case can
// state exactly which entries a file has.
QByteArray zip(const QList<QPair<QString, QByteArray>>& entries)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip archive(&buffer);
    archive.open(QuaZip::mdCreate);
    for (const auto& entry : entries) {
        QuaZipFile file(&archive);
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first));
        file.write(entry.second);
        file.close();
    }
    // The zip directory is written on close, so the bytes are a complete archive only after this
    // line.
    archive.close();
    return bytes;
}

// A white PNG; at 40 x 30 it matches the width and height in validProject.
QByteArray pngOf(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray json(QJsonObject project)
{
    return QJsonDocument(project).toJson();
}

QJsonObject annotation(const QString& kind, const QJsonArray& points)
{
    // Colour, size and box are fixed, so the cases built from this differ only in kind and points.
    return {{"kind", kind},
            {"color", "#ffff0000"},
            {"size", 4},
            {"points", points},
            {"box", QJsonArray{1, 2, 30, 20, 29, 18}}};
}

QJsonObject validProject()
{
    // The smallest project the valid row opens; each refusal case changes exactly one thing from
    // it.
    return {{"format", 1},     {"width", 40},
            {"height", 30},    {"images", QJsonArray{"images/0.png"}},
            {"step_start", 1}, {"annotations", QJsonArray{annotation("line", {1, 2, 30, 20})}}};
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY and QCOMPARE return from this helper only, so a failure here is recorded but the
    // calling test carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestProjectFile : public QObject {
    Q_OBJECT
private:
    // The name holds a space, so every way of opening has to carry such a path whole; each
    // roundTrip row saves over the same file.
    QString projectPath = TestEnv::root() + QStringLiteral("/every kind.zorvane");

    // Saves the scene through the editor's own "Save project".
    QImage saveScene(AppComposition& app, DialogScript& script)
    {
        // Returns a null image on any failure, which the caller checks with isNull.
        Screenshot& editor = *app.editor();
        load(editor, scene(), 3);
        // A person sees the editor before saving and closing it. Withdrawing a
        // window the window manager is still mapping can leave a later show
        // unanswered, so the scene waits for the window like a person would.
        if (!QTest::qWaitForWindowExposed(&editor))
            return {};
        // Taken before the save, so opening is compared with what was on screen, not with what was
        // saved.
        const QImage before = exported(editor);
        // The save dialog is given this path.
        script.answer(projectPath);
        if (!editor.saveProject())
            return {};
        // Saved: closing asks nothing.
        script.clear();
        editor.close();
        if (!script.asked().isEmpty() || editor.isVisible())
            return {};
        return before;
    }

private slots:
    // Otherwise closing the editor in saveScene, its last window, would quit the application.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("tray") << "tray";
        QTest::newRow("drop") << "drop";
        QTest::newRow("command line") << "command line";
    }

    void roundTrip()
    {
        QFETCH(QString, way);
        // A fresh composition for each row, so no open document carries over between ways.
        AppComposition app;
        DialogScript script;
        const QImage before = saveScene(app, script);
        QVERIFY(!before.isNull());
        Screenshot& editor = *app.editor();

        if (way == QLatin1String("tray")) {
            // The entry is found by its visible text, mnemonic ampersand included.
            QAction* open = TestEnv::menuEntry(app.tray()->systemTrayMenu(),
                                               QStringLiteral("&Open image file"));
            QVERIFY(open);
            // The open entry asks for a file; this answer is the one question counted for the tray
            // way further down.
            script.answer(projectPath);
            open->trigger();
        } else if (way == QLatin1String("drop")) {
            // An empty editor window takes the drop, as after a capture.
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(projectPath)});
            QDragEnterEvent enter(editor.rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(&editor, &enter);
            // A drag enter that is not accepted would let no drop through in real use, so
            // acceptance is checked before the drop is sent.
            QVERIFY(enter.isAccepted());
            QDropEvent drop(editor.rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(&editor, &drop);
        } else {
            // The running copy (this one) is handed the file.
            QProcess shell;
            shell.setWorkingDirectory(TestEnv::root());
            // Only the file name is passed, with the working directory set to the root, so the
            // path has to be resolved against the shell's directory rather than this process's.
            shell.start(TestEnv::binDir() + QStringLiteral("/zorvane"),
                        {"open", QFileInfo(projectPath).fileName()});
            // Waits up to 20 s for the second process to end before reading its exit code.
            QVERIFY(TestEnv::waitFor([&] { return shell.state() == QProcess::NotRunning; }, 20000));
            QCOMPARE(shell.exitCode(), 0);
        }
        // All three ways open asynchronously, so the test waits until the document is no longer
        // empty.
        QVERIFY(TestEnv::waitFor([&] { return !editor.document()->isEmpty(); }, 20000));
        QVERIFY(editor.isVisible());
        QCOMPARE(script.asked().size(), way == QLatin1String("tray") ? 1 : 0);

        EditorDocument* doc = editor.document();
        // The step start of 3 given in saveScene comes back from the file.
        QCOMPARE(doc->stepStart(), 3);
        const QList<DrawObject> expected = scene();
        const QList<DrawObject> opened = annotations(doc);
        QCOMPARE(opened.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            DrawObject want = expected.at(i);
            if (want.kind == want.KindStep)
                want.text = opened.at(i).text;
            QVERIFY2(opened.at(i) == want, qPrintable(QString::number(i)));
        }
        // Index 11 is the first step, so with the step start at 3 it shows "3".
        QCOMPARE(opened.at(11).text, QStringLiteral("3"));
        QCOMPARE(exported(editor), before);

        // The history starts here: nothing to undo, and a change undoes back
        // to the opened project.
        QVERIFY(!doc->canUndo());
        // Shortens the second line by 50 pixels and records that as one history step; the export
        // must then differ, and one undo must restore both the records and the pixels.
        doc->objects[1].x2 -= 50;
        doc->pushHistory();
        QVERIFY(exported(editor) != before);
        doc->undo();
        QCOMPARE(annotations(doc).size(), opened.size());
        for (int i = 0; i < opened.size(); ++i)
            QVERIFY2(annotations(doc).at(i) == opened.at(i), qPrintable(QString::number(i)));
        QCOMPARE(doc->screenImage.size(), imageSize);
        QCOMPARE(exported(editor), before);
        // With nothing left to undo, the opened project is the first state of the history.
        QVERIFY(!doc->canUndo());
        editor.resetDocument();
        editor.hide();
    }

    void refusals_data()
    {
        // Each row is the file's bytes and a text the warning has to contain; an empty text means
        // the file must open.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray png = pngOf({40, 30});
        // Common to every malformed case, so those rows check only that the file was refused as
        // damaged.
        const QString damaged = QStringLiteral("is not a Zorvane project or it is damaged");
        QJsonObject newer = validProject();
        // A newer format gets its own message naming both format numbers, not the damaged one.
        newer["format"] = 2;
        QJsonObject zero = validProject();
        zero["format"] = 0;
        QJsonObject textual = validProject();
        // The string "1" is refused even though it reads as 1: the format has to be a number.
        textual["format"] = "1";
        QJsonObject unknownKind = validProject();
        unknownKind["annotations"] = QJsonArray{annotation("hologram", {0, 0, 1, 1})};
        QJsonObject fraction = validProject();
        // Points have to be whole numbers; 0.5 is refused.
        fraction["annotations"] = QJsonArray{annotation("line", {0.5, 0, 1, 1})};
        QJsonObject bigger = validProject();
        // A width of 4000 no longer matches the 40 x 30 PNG in the archive.
        bigger["width"] = 4000;
        const QByteArray good =
            zip({{"project.json", json(validProject())}, {"images/0.png", png}});

        QTest::newRow("newer format")
            << zip({{"project.json", json(newer)}, {"images/0.png", png}})
            << QStringLiteral("newer version of Zorvane (project format 2); this version "
                              "opens projects up to format 1");
        QTest::newRow("format 0") << zip({{"project.json", json(zero)}, {"images/0.png", png}})
                                  << damaged;
        QTest::newRow("format as text")
            << zip({{"project.json", json(textual)}, {"images/0.png", png}}) << damaged;
        QTest::newRow("empty file") << QByteArray() << damaged;
        QTest::newRow("not a zip") << QByteArray("PNG? no, just text") << damaged;
        // Half of a valid archive loses the zip directory at its end.
        QTest::newRow("cut short") << good.left(good.size() / 2) << damaged;
        QTest::newRow("no project.json") << zip({{"images/0.png", png}}) << damaged;
        QTest::newRow("broken json")
            << zip({{"project.json", "{\"format\": 1,"}, {"images/0.png", png}}) << damaged;
        // project.json names images/0.png, but the archive holds no such entry.
        QTest::newRow("no picture") << zip({{"project.json", json(validProject())}}) << damaged;
        QTest::newRow("picture not PNG")
            << zip({{"project.json", json(validProject())}, {"images/0.png", "GIF89a"}}) << damaged;
        QTest::newRow("size differs")
            << zip({{"project.json", json(bigger)}, {"images/0.png", png}}) << damaged;
        QTest::newRow("unknown kind")
            << zip({{"project.json", json(unknownKind)}, {"images/0.png", png}}) << damaged;
        QTest::newRow("fractional point")
            << zip({{"project.json", json(fraction)}, {"images/0.png", png}}) << damaged;
        // A small file that would unpack to gigabytes is refused for what it
        // claims, before any of it is made.
        const auto described = [&](const QByteArray& annotations, int side = 40) {
            return zip(
                {{"project.json", "{\"format\":1,\"width\":" + QByteArray::number(side) +
                                      ",\"height\":" + QByteArray::number(side == 40 ? 30 : side) +
                                      ",\"images\":[\"images/0.png\"],\"step_start\":1,"
                                      "\"annotations\":[" +
                                      annotations + "]}"},
                 {"images/0.png", png}});
        };
        const QString tooLarge = QStringLiteral("is larger than Zorvane can open: ");
        QTest::newRow("picture of a billion pixels")
            << described({}, 32768) << tooLarge + QStringLiteral("a picture of 32768 × 32768");
        QByteArray stroke = "{\"kind\":\"pen\",\"path\":[";
        // About 6.6 MB of JSON (5 + 1,099,999 x 6 bytes), under 16 MB, so the point count is what
        // gets this file refused.
        for (int i = 0; i < 1100000; ++i)
            stroke += i ? ",[1,1]" : "[1,1]";
        stroke += "]}";
        QTest::newRow("a million points and more")
            << described(stroke) << tooLarge + QStringLiteral("1100000 points in its drawings");
        QTest::newRow("a million characters and more")
            << described("{\"kind\":\"text\",\"text\":\"" + QByteArray(1100000, 'a') + "\"}")
            << tooLarge + QStringLiteral("1100000 characters of text");
        QTest::newRow("annotations past 16 MB")
            << described("{\"kind\":\"text\",\"text\":\"" + QByteArray(17 << 20, 'a') + "\"}")
            << tooLarge + QStringLiteral("more than 16 MB of annotations");
        // The same archive, whole, opens: the cases above fail for their fault.
        QTest::newRow("valid") << good << QString();
    }

    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Every row writes over the same file, whose name the warning must show.
        const QString path = TestEnv::root() + QStringLiteral("/case.zorvane");
        writeFile(path, bytes);
        AppComposition app;
        Screenshot& editor = *app.editor();
        // Two lines recorded as two history steps, so the editor has a picture, annotations and
        // something to undo before the open is tried.
        load(editor, scene().mid(0, 2));
        const QImage before = exported(editor);
        const QList<DrawObject> records = annotations(editor.document());
        // Created after loading, so asked() holds only what openProject raises.
        DialogScript script;
        const bool opened = editor.openProject(path);
        if (message.isEmpty()) {
            // The valid file replaces the picture, which the history keeps:
            // nothing to ask.
            QVERIFY(opened);
            QVERIFY(script.asked().isEmpty());
            // The 40 x 30 picture and its single line replace the gradient and its two lines.
            QCOMPARE(editor.document()->screenImage.size(), QSize(40, 30));
            QCOMPARE(annotations(editor.document()).size(), 1);
            return;
        }
        QVERIFY(!opened);
        // Exactly one warning, carrying the expected reason and the file's name.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).icon, QMessageBox::Warning);
        QVERIFY2(script.asked().at(0).text.contains(message),
                 qPrintable(script.asked().at(0).text));
        QVERIFY(script.asked().at(0).text.contains(QStringLiteral("case.zorvane")));
        // Nothing else: the picture and its annotations are as they were.
        QCOMPARE(annotations(editor.document()), records);
        QCOMPARE(exported(editor), before);
        // The load history is still there, so a refused file has not reset the document.
        QVERIFY(editor.document()->canUndo());
    }
};

QTEST_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
