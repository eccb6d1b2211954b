// SPDX-License-Identifier: GPL-3.0-or-later
// The real X clipboard as a source and past the program's end, on its own X
// display: pictures copied by other programs (PNG, JPEG, a copied file) open
// from the tray and are pasted into the editor with Ctrl+V; a picture copied
// in the program is handed to a clipboard manager (a small one of this test,
// "--manager") when the program ("--child") quits, and without one quitting
// says so once.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "app/windowcoordinator.h"
#include "editor/editordocument.h"
#include "editor/screenshot.h"
#include "testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QX11Info>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// 180×120, with a red and a blue block on a light ground; pasteAppends relies on this size.
QImage sample(int w = 180, int h = 120)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(240, 240, 230));
    QPainter p(&image);
    p.fillRect(20, 20, 60, 40, QColor(200, 30, 30));
    p.fillRect(100, 50, 50, 50, QColor(30, 30, 200));
    return image;
}

// Another program copies: xclip owns the clipboard until the next copy.
void xclipIn(const QString& type, const QByteArray& bytes)
{
    // The bytes go through a file that xclip reads with -i.
    const QString file = TestEnv::root() + QStringLiteral("/xclip-in");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    // Only xclip's foreground part is waited for; its exit code must be 0.
    QCOMPARE(QProcess::execute(QStringLiteral("xclip"),
                               {"-selection", "clipboard", "-t", type, "-i", file}),
             0);
    // xclip takes the clipboard after it went to the background: taken once
    // the clipboard offers the type.
    const QString offered =
        type == QLatin1String("UTF8_STRING") ? QStringLiteral("text/plain") : type;
    // Returns only once this process sees the new type, so the next step reads the copy and not an
    // older owner.
    QVERIFY(TestEnv::waitFor([&] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data && data->formats().contains(offered);
    }));
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Quality 95 matters only for JPEG; that row's expected image is decoded from the same lossy
    // bytes.
    image.save(&buffer, format, 95);
    return bytes;
}

QAction* trayEntry(AppComposition& app, const QString& text)
{
    // Looks the entry up by its text, & mnemonic included.
    return TestEnv::menuEntry(app.tray()->systemTrayMenu(), text);
}

// --- A clipboard manager as small as it gets -----------------------------------------

Display* managerDisplay = nullptr;
// Shared by atom, fetch and answer; set only in the --manager process.
Window managerWindow = 0;

Atom atom(const char* name)
{
    // With False, a missing atom is created rather than returned as None.
    return XInternAtom(managerDisplay, name, False);
}

// Waits for the owner's answer to a conversion; the property's bytes.
bool fetch(Atom selection, Atom target, Time time, std::vector<unsigned char>* bytes, Atom* type)
{
    // The owner stores the converted data in this property on the manager's own window.
    const Atom into = atom("ZORVANE_TEST_SAVED");
    XConvertSelection(managerDisplay, selection, target, into, managerWindow, time);
    XEvent event;
    do {
        // Blocks with no time-out, and any other event that arrives meanwhile is dropped.
        XNextEvent(managerDisplay, &event);
    } while (event.type != SelectionNotify);
    // A None property means the owner refused the conversion.
    if (event.xselection.property == None)
        return false;
    unsigned long count = 0, left = 0;
    int format = 0;
    unsigned char* data = nullptr;
    // Reads the property and deletes it in one call.
    XGetWindowProperty(managerDisplay, managerWindow, into, 0, 0x1000000, True, AnyPropertyType,
                       type, &format, &count, &left, &data);
    if (!data)
        return false;
    // Xlib returns format-32 data as an array of long, so each item takes sizeof(long) bytes;
    // format 8 with count 1000 gives 1000 bytes.
    const size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
    bytes->assign(data, data + count * unit);
    XFree(data);
    // INCR means the owner sends the data in chunks, which this manager does not follow, so it
    // counts as not saved.
    return *type != atom("INCR");
}

void answer(const XSelectionRequestEvent& request, Atom property)
{
    // A SelectionNotify to the requestor; a None property tells it the request was refused.
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(managerDisplay, request.requestor, False, 0, &reply);
    XFlush(managerDisplay);
}

// Owns CLIPBOARD_MANAGER; on SAVE_TARGETS keeps the clipboard's PNG and
// serves it as the clipboard's new owner until it is ended.
int runManager()
{
    managerDisplay = XOpenDisplay(nullptr);
    if (!managerDisplay)
        return 2;
    managerWindow =
        XCreateSimpleWindow(managerDisplay, DefaultRootWindow(managerDisplay), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(managerDisplay, atom("CLIPBOARD_MANAGER"), managerWindow, CurrentTime);
    // Synced before "ready" is printed, so the ownership is on the server before the parent starts
    // the child.
    XSync(managerDisplay, False);
    std::puts("ready");
    std::fflush(stdout);
    std::vector<unsigned char> png;
    const Atom pngType = atom("image/png");
    for (;;) {
        XEvent event;
        XNextEvent(managerDisplay, &event);
        if (event.type != SelectionRequest)
            continue;
        const XSelectionRequestEvent request = event.xselectionrequest;
        if (request.selection == atom("CLIPBOARD_MANAGER") &&
            request.target == atom("SAVE_TARGETS")) {
            Atom type = None;
            // Uses the SAVE_TARGETS request's own timestamp for the conversion.
            const bool saved = fetch(atom("CLIPBOARD"), pngType, request.time, &png, &type);
            // The parent reads this line; "saved 1" means the PNG was kept.
            std::printf("saved %d %zu\n", int(saved), png.size());
            std::fflush(stdout);
            if (saved)
                XSetSelectionOwner(managerDisplay, atom("CLIPBOARD"), managerWindow, CurrentTime);
            // Replying with the request's property tells the program the save worked.
            answer(request, saved ? request.property : None);
        } else if (request.selection == atom("CLIPBOARD") && request.target == atom("TARGETS")) {
            // TARGETS is answered with two atoms in 32-bit format.
            const Atom targets[] = {atom("TARGETS"), pngType};
            XChangeProperty(managerDisplay, request.requestor, request.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(targets), 2);
            answer(request, request.property);
        } else if (request.selection == atom("CLIPBOARD") && request.target == pngType &&
                   !png.empty()) {
            XChangeProperty(managerDisplay, request.requestor, request.property, pngType, 8,
                            PropModeReplace, png.data(), int(png.size()));
            answer(request, request.property);
        } else {
            // Every other request is refused.
            answer(request, None);
        }
    }
}

// --- The program that copies and quits -------------------------------------------------

int runChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without this, closing the editor could end exec before the quit request runs.
    QApplication::setQuitOnLastWindowClosed(false);
    // Counts the dialogs shown while the program quits; printed below for the parent.
    DialogScript script;
    int status = 0;
    {
        AppComposition composition;
        Screenshot* editor = composition.editor();
        editor->showCapture(QPixmap::fromImage(sample()));
        QMetaObject::invokeMethod(editor, "on_bt_copy_clicked");
        // Queued with a delay of 0, so the quit runs inside exec's loop, after the copy.
        QTimer::singleShot(0, composition.windows(), &WindowCoordinator::requestQuit);
        // With the composition alive, exec returns once the quit request ends the loop.
        status = app.exec();
        std::printf("asked %d\n", script.asked().size());
        std::fflush(stdout);
    }
    // The clipboard is handed over as the application ends, below.
    return status;
}

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void openFromClipboard_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("expected");
        const QImage picture = sample();
        const QByteArray jpeg = encoded(picture, "JPEG");
        const QString file = TestEnv::root() + QStringLiteral("/copied picture.png");
        picture.save(file, "PNG");
        QTest::newRow("image/png") << "image/png" << encoded(picture, "PNG") << picture;
        // The JPEG row expects the decoded lossy bytes, not the original picture.
        QTest::newRow("image/jpeg") << "image/jpeg" << jpeg << QImage::fromData(jpeg, "JPEG");
        QTest::newRow("copied file")
            << "text/uri-list" << QUrl::fromLocalFile(file).toEncoded() + "\r\n"
            << picture;
        // Text only: no picture is expected, and the program must say so in a dialog.
        QTest::newRow("text") << "UTF8_STRING" << QByteArray("no picture here") << QImage();
    }

    void openFromClipboard()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, expected);
        AppComposition app;
        DialogScript script;
        xclipIn(type, bytes);
        QAction* entry = trayEntry(app, QStringLiteral("Open from clip&board"));
        QVERIFY(entry);
        entry->trigger();
        Screenshot* editor = app.existingEditor();
        if (expected.isNull()) {
            QCOMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().at(0).text, QStringLiteral("The clipboard holds no picture."));
            // The editor may not exist yet; if it does, it stays hidden.
            QVERIFY(!editor || editor->isHidden());
            return;
        }
        QVERIFY(editor);
        QVERIFY(TestEnv::waitFor([&] { return editor->isVisible(); }));
        QVERIFY(script.asked().isEmpty());
        QCOMPARE(rgb(editor->document()->screenImage.toImage()), rgb(expected));
    }

    // With a picture open, Ctrl+V stacks the clipboard's below it.
    void pasteAppends()
    {
        AppComposition app;
        Screenshot* editor = app.editor();
        QImage top(220, 80, QImage::Format_RGB32);
        top.fill(Qt::darkGreen);
        editor->showCapture(QPixmap::fromImage(top));
        QVERIFY(QTest::qWaitForWindowActive(editor));
        xclipIn(QStringLiteral("image/png"), encoded(sample(), "PNG"));
        // Sends real key events to the focused editor; --clearmodifiers releases held modifiers
        // first.
        QProcess::execute(QStringLiteral("xdotool"), {"key", "--clearmodifiers", "ctrl+v"});
        EditorDocument* doc = editor->document();
        // Stacked height is 80 + 120 = 200, and the width stays 220 from the wider top picture.
        QVERIFY(TestEnv::waitFor([&] { return doc->screenImage.height() == 80 + 120; }));
        const QImage stacked = rgb(doc->screenImage.toImage());
        QCOMPARE(stacked.width(), 220);
        QCOMPARE(stacked.copy(0, 0, 220, 80), rgb(top));
        // The pasted picture lies at x 0 under the top; the strip to its right is not checked.
        QCOMPARE(stacked.copy(0, 80, 180, 120), rgb(sample()));
        // One step: undo takes the pasted picture away again.
        QVERIFY(doc->canUndo());
        doc->undo();
        // A single undo restores the picture exactly as it was before the paste.
        QCOMPARE(rgb(doc->screenImage.toImage()), rgb(top));
    }

    void quitWithoutManagerSaysSoOnce()
    {
        AppComposition app;
        DialogScript script;
        // Nothing of ours on the clipboard: nothing to say.
        xclipIn(QStringLiteral("UTF8_STRING"), "text");
        app.windows()->requestQuit();
        QVERIFY(script.asked().isEmpty());

        Screenshot* editor = app.editor();
        editor->showCapture(QPixmap::fromImage(sample()));
        QVERIFY(QMetaObject::invokeMethod(editor, "on_bt_copy_clicked"));
        // After the copy the program owns the clipboard, so quitting must warn.
        QVERIFY(QApplication::clipboard()->ownsClipboard());
        // Cancel is queued as the answer to the warning.
        script.answer(int(QMessageBox::Cancel));
        app.windows()->requestQuit();
        QCOMPARE(script.asked().size(), 1);
        QVERIFY2(script.asked().at(0).text.contains(QStringLiteral("no clipboard manager")),
                 qPrintable(script.asked().at(0).text));
        // Once: the next quit goes without the question.
        app.windows()->requestQuit();
        QCOMPARE(script.asked().size(), 1);
    }

    void pictureOutlivesQuitWithManager()
    {
        // The manager and the child run from this same binary, chosen by the first argument.
        const QString self = QCoreApplication::applicationFilePath();
        QProcess manager;
        manager.start(self, {"--manager"});
        QVERIFY(manager.waitForReadyRead(10000));
        // The manager owns CLIPBOARD_MANAGER once it prints "ready".
        QCOMPARE(manager.readLine().trimmed(), QByteArray("ready"));

        QProcess child;
        child.start(self, {"--child"});
        // The child copies, quits and exits on its own; this waits up to 30 s for that.
        QVERIFY(child.waitForFinished(30000));
        const QByteArray said = child.readAllStandardOutput();
        QCOMPARE(child.exitCode(), 0);
        // The manager was there: quitting asked nothing.
        QVERIFY2(said.contains("asked 0"), said.constData());
        QVERIFY(TestEnv::waitFor([&] {
            // peek leaves the output unread, so each poll sees everything printed so far.
            manager.waitForReadyRead(100);
            return manager.peek(4096).contains("saved 1");
        }));

        // The program is gone; its picture is still on the clipboard.
        const QByteArray png = TestEnv::clipboardData(QStringLiteral("image/png"));
        QCOMPARE(rgb(QImage::fromData(png, "PNG")), rgb(sample()));
        TestEnv::stopProcess(manager);
    }
};

int main(int argc, char** argv)
{
    // Checked before any QApplication exists, because the manager uses Xlib alone.
    if (argc > 1 && std::strcmp(argv[1], "--manager") == 0)
        return runManager();
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestClipboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboard.moc"
