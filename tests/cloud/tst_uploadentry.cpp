// SPDX-License-Identifier: GPL-3.0-or-later
// The two ways the main window starts uploads, as a user meets them on a
// 1920x1080 display: the editor's upload button and "Send any file" from the
// tray menu. A loopback recorder stands in for the cloud.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "capture/capturecontroller.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "core/appsettings.h"
#include "editor/editordocument.h"
#include "editor/screenshot.h"
#include "httprecorder.h"
#include "testrecords.h"
#include "uploadtestutil.h"

#include <QClipboard>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

using namespace UploadTest;

// Each slot builds its own AppComposition on the stack. The recorder and the screen rectangle are
// set once in initTestCase and shared by every slot.
class TestUploadEntry : public QObject {
    Q_OBJECT
private:
    // Parented to the test object, so it lives for the whole run; init empties it before each
    // slot.
    HttpRecorder* recorder = nullptr;
    // Geometry of the primary screen, required to be 1920x1080; slot() derives every expected box
    // position from it.
    QRect screen;

    // Keeps only the recorded requests whose target starts with the upload path, so analytics hits
    // to /collect are not counted. The list is built anew on each call, so later requests show up
    // on the next call.
    QList<HttpRecorder::Request> uploads() const
    {
        QList<HttpRecorder::Request> out;
        for (const auto& r : recorder->requests())
            if (r.target.startsWith("/api/upload.php"))
                out << r;
        return out;
    }
    // Waits up to 10 seconds for at least n uploads; a late extra upload does not fail the wait.
    bool waitForUploads(int n)
    {
        return TestEnv::waitFor([&] { return uploads().size() >= n; }, 10000);
    }
    // True once a request to /collect has a body ending in "&t=event&" followed by the given
    // category and action. Only the end of the body is matched, so the fields before it are not
    // checked.
    bool waitForHit(const QByteArray& event)
    {
        return TestEnv::waitFor([&] {
            for (const auto& r : recorder->requests())
                if (r.target == "/collect" && r.body.endsWith("&t=event&" + event))
                    return true;
            return false;
        });
    }
    // Top-left of the box at place step, counted from 1 at the bottom: on 1920x1080, slot(1) is
    // (1600, 960), slot(2) is (1600, 840), and each further place is 120 pixels higher.
    QPoint slot(int step) const { return {screen.width() - 320, screen.height() - 120 * step}; }

    // One flat color, so a test can tell uploads apart by any decoded pixel.
    static QPixmap picture(const QColor& color)
    {
        QPixmap p(64, 48);
        p.fill(color);
        return p;
    }
    // Qt Test records a failed QVERIFY here and returns from this helper only, so the calling test
    // goes on past a failed click.
    static void clickUpload(Screenshot& window) { QVERIFY(TestEnv::uploadFromEditor(&window)); }
    // Cancels every box, then runs flushDeletes so that boxes deleted later are gone before the
    // caller counts them.
    static void cancelAll(AppComposition& app)
    {
        for (UploadProgress* box : app.uploads()->boxes())
            QTest::mouseClick(box->findChild<QPushButton*>("bt_cancel"), Qt::LeftButton);
        flushDeletes();
    }
    // A success answer held back for 60 seconds, longer than any wait here, so uploads are still
    // running while a test inspects the boxes or ends the program.
    static HttpRecorder::Response slowAnswer()
    {
        HttpRecorder::Response r{200, "application/json", "{\"success\":\"true\"}"};
        r.delayMs = 60000;
        return r;
    }

private slots:
    void initTestCase()
    {
        // The version appears in the upload query as ver=203.
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        // Hiding or closing the editor must not end the event loop while uploads are still
        // running.
        QApplication::setQuitOnLastWindowClosed(false);
        recorder = new HttpRecorder(this);
        // Done before any AppComposition exists, so every request made by the code under test
        // reaches the recorder.
        TestEnv::pointEndpointsAt(recorder->baseUrl());
        screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(screen.size(), QSize(1920, 1080));
    }

    void init()
    {
        // Each slot starts with no recorded requests and the default empty answer.
        recorder->clear();
        recorder->setResponse({});
    }

    void editorUpload()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        window.show();
        const QPixmap shot = picture(Qt::magenta);
        // Setting the document's image directly gives the editor something to upload without a
        // capture.
        window.document()->screenImage = shot;
        // Judged when the upload arrives: a confirmed upload deletes it.
        // The file is written beside the event loop: it is judged there.
        bool writtenWhenSent = false;
        QFileDevice::Permissions permissionsWhenSent;
        // This handler answers every request, analytics hits included, with the same body. Only
        // upload requests are inspected, by rebuilding the temporary path from the file name in
        // the multipart body.
        recorder->setHandler([&](const HttpRecorder::Request& r) -> HttpRecorder::Response {
            if (r.target.startsWith("/api/upload.php")) {
                const QString written = QDir::tempPath() + '/' + parseUpload(r.body).name;
                writtenWhenSent = QFile::exists(written);
                permissionsWhenSent = QFile(written).permissions();
            }
            return {200, "application/json", "{\"success\":\"true\",\"fileurl\":\"http://l/ed\"}"};
        });

        // After the click the editor is hidden and its image is cleared, and exactly one box is
        // shown at the lowest place, marked as a temporary screenshot.
        clickUpload(window);
        QVERIFY(!window.isVisible());
        QVERIFY(window.document()->screenImage.isNull());
        QCOMPARE(app.uploads()->boxes().size(), 1);
        UploadProgress* box = app.uploads()->boxes().at(0);
        QVERIFY(box->isVisible());
        QVERIFY(box->isTemporaryScreenshot());
        QCOMPARE(box->pos(), slot(1));
        // Written next to the other temporary files, for its owner alone.
        const QString temporary = box->filePath();
        // Both sides go through absolutePath, so differences in how the temporary path is written
        // do not matter.
        QCOMPARE(QFileInfo(temporary).absolutePath(), QDir(QDir::tempPath()).absolutePath());

        QVERIFY(waitForUploads(1));
        const SentFile sent = parseUpload(uploads().at(0).body);
        // The sent name must be "screenshot_", six letters or digits, then ".png". The name itself
        // is the failure message.
        QVERIFY2(QRegularExpression("^screenshot_[A-Za-z0-9]{6}\\.png$")
                     .match(QString::fromUtf8(sent.name))
                     .hasMatch(),
                 sent.name);
        QCOMPARE(sent.mime, QByteArray("image/png"));
        QImage received;
        QVERIFY(received.loadFromData(sent.content, "PNG"));
        // Both sides are converted to RGB32, so only the pixels are compared, not the format PNG
        // decoding picks.
        QCOMPARE(received.convertToFormat(QImage::Format_RGB32),
                 shot.toImage().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(QFileInfo(temporary).fileName(), QString::fromUtf8(sent.name));
        QVERIFY(writtenWhenSent);
        // Only read and write for the owner: no group or other bits may be set on the file while
        // it is being sent.
        QCOMPARE(permissionsWhenSent, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadUser | QFileDevice::WriteUser);

        // The order matters: the analytics hit, then the handled reply, and only then is the link
        // expected on the clipboard.
        QVERIFY(waitForHit("ec=EditorButtons&ea=Upload"));
        QVERIFY(waitForReplyHandled(box));
        QCOMPARE(TestEnv::clipboardText(), QStringLiteral("http://l/ed"));
        // Confirmed by the server: no copy stays in the shared folder.
        QVERIFY(!QFile::exists(temporary));
    }

    void unwritableTemporaryFolderIsReported()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        window.show();
        window.document()->screenImage = picture(Qt::magenta);
        window.document()->enterImage();
        // TMPDIR is changed only around the click, so QDir::tempPath() names the missing folder
        // during the click. It is restored at once, so later slots write to the real folder.
        const QByteArray tmp = qgetenv("TMPDIR");
        const QString missing = QDir::tempPath() + "/gone";
        qputenv("TMPDIR", missing.toUtf8());
        DialogScript script;
        clickUpload(window);
        qputenv("TMPDIR", tmp);
        // Exactly one warning, and its text names the folder that could not be written.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).icon, QMessageBox::Warning);
        QVERIFY2(script.asked().at(0).text.contains(missing),
                 qPrintable(script.asked().at(0).text));
        // Nothing started, nothing lost.
        QVERIFY(app.uploads()->boxes().isEmpty());
        QVERIFY(window.isVisible());
        QVERIFY(!window.document()->screenImage.isNull());
    }

    void quittingRescuesARunningEditorUpload()
    {
        // Removed first, so a file left by an earlier run cannot pass the check.
        const QString rescued = TestEnv::desktopDir() + "/Zorvane/screenshot1.png";
        QFile::remove(rescued);
        // The delayed answer keeps the upload running when the inner scope destroys the app.
        recorder->setResponse(slowAnswer());
        QString temporary;
        {
            AppComposition app;
            Screenshot& window = *app.editor();
            window.document()->screenImage = picture(Qt::cyan);
            clickUpload(window);
            QCOMPARE(app.uploads()->boxes().size(), 1);
            temporary = app.uploads()->boxes().at(0)->filePath();
            QVERIFY(waitForUploads(1));
        } // the program ends with the upload still running
        // After shutdown the temporary copy is gone, and the desktop copy holds the same cyan
        // picture.
        QVERIFY(!QFile::exists(temporary));
        QImage kept;
        QVERIFY(kept.load(rescued, "PNG"));
        QCOMPARE(kept.pixelColor(5, 5), QColor(Qt::cyan));
    }

    void unreadableFileFreesItsPlace()
    {
        AppComposition app;
        recorder->setResponse(slowAnswer());
        DialogScript script;
        // The answer feeds the file dialog. The second message asked is the error about the
        // missing file.
        script.answer(QDir::tempPath() + "/no-such-file.txt");
        app.uploads()->sendAnyFile();
        QCOMPARE(script.asked().size(), 2);
        QVERIFY2(script.asked().at(1).text.startsWith("Could not open file: "),
                 qPrintable(script.asked().at(1).text));
        // A failed open leaves no upload running, and after flushDeletes no box either.
        QCOMPARE(app.uploads()->runningUploads(), 0);
        flushDeletes();
        QVERIFY(app.uploads()->boxes().isEmpty());

        // The next file takes the first place.
        const QString path = QDir::tempPath() + "/real.txt";
        QVERIFY(writeFile(path, "real"));
        script.answer(path);
        app.uploads()->sendAnyFile();
        QCOMPARE(app.uploads()->boxes().size(), 1);
        // The place the failed box held is free again, so the new box sits at slot(1).
        QCOMPARE(app.uploads()->boxes().at(0)->pos(), slot(1));
        cancelAll(app);
    }

    void ctrlSpaceUploadsWhatCopyWouldGive()
    {
        // A picture opened in the editor with a selected red line on it.
        const QString file = QDir::tempPath() + "/opened.png";
        QImage white(200, 120, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(white.save(file, "PNG"));
        AppComposition app;
        Screenshot& window = *app.editor();
        app.capture()->openFile(file);
        QVERIFY(window.isVisible());
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        EditorDocument* doc = window.document();
        // Added the way the editor stores an object: tagged with the current image, redo history
        // cut before the append, state recorded after it.
        DrawObject line = TestRecords::line(20, 60, 180, 60, Qt::red, 9);
        line.imageIndex = doc->currentImageIndex();
        doc->truncateRedo();
        doc->objects.append(line);
        doc->recordState();

        // What "copy" exports is the reference.
        doc->objects.last().selected = true;
        // toClipBoardCopy is reached by name through the meta-object system; its clipboard image
        // is the picture the upload must match.
        QVERIFY(QMetaObject::invokeMethod(&window, "toClipBoardCopy"));
        const QImage copied =
            QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!copied.isNull());
        // Selected again before Ctrl+Space, so the upload sees the same selection state the copy
        // did.
        doc->objects.last().selected = true;

        recorder->setResponse(
            {200, "application/json", "{\"success\":\"true\",\"fileurl\":\"http://l/k\"}"});
        QTest::keyClick(&window, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(waitForUploads(1));
        QVERIFY(!window.isVisible());
        const QImage sent = QImage::fromData(parseUpload(uploads().at(0).body).content, "PNG")
                                .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(sent, copied);
        // (100, 60) lies on the red line from (20, 60) to (180, 60), so the drawing itself is in
        // the upload, not only the white picture.
        QVERIFY(qRed(sent.pixel(100, 60)) > 200 && qGreen(sent.pixel(100, 60)) < 60);
    }

    void twoEditorUploadsInOneSecondSendTheirOwnPictures()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        recorder->setResponse(slowAnswer());
        const QList<QColor> colors{Qt::red, Qt::blue};
        // Both clicks happen back to back with no waiting, so each upload must have taken its own
        // picture before the next one was set.
        for (const QColor& c : colors) {
            window.document()->screenImage = picture(c);
            clickUpload(window);
        }
        QVERIFY(waitForUploads(2));
        QSet<QByteArray> names;
        QSet<QRgb> pixels;
        for (const auto& r : uploads()) {
            const SentFile sent = parseUpload(r.body);
            names << sent.name;
            pixels << QImage::fromData(sent.content, "PNG").pixel(0, 0);
        }
        QCOMPARE(names.size(), 2);
        // Sets ignore the order in which the uploads arrived.
        QCOMPARE(pixels, (QSet<QRgb>{QColor(Qt::red).rgb(), QColor(Qt::blue).rgb()}));
        // Each box takes the lowest free place: the second stands above the
        // first instead of covering it.
        QList<QPoint> places;
        for (UploadProgress* box : app.uploads()->boxes())
            places << box->pos();
        QCOMPARE(places, (QList<QPoint>{slot(1), slot(2)}));
        cancelAll(app);
    }

    void emptyEditorUploadsNothing()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        window.show();
        // With no image, the click still sends its analytics hit but starts nothing. The 200 ms
        // wait after the hit gives a stray upload time to show up.
        clickUpload(window);
        QVERIFY(window.isVisible());
        QVERIFY(app.uploads()->boxes().isEmpty());
        QVERIFY(waitForHit("ec=EditorButtons&ea=Upload"));
        QTest::qWait(200);
        QVERIFY(uploads().isEmpty());
    }

    void sendAnyFileSizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        // The limit is inclusive: 104857600 bytes (100 MiB) passes, and 104857601 is refused.
        QTest::newRow("exactly 100 MiB") << qint64(104857600) << true;
        QTest::newRow("one byte more") << qint64(104857601) << false;
    }

    void sendAnyFileSizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        const QString path = QDir::tempPath() + "/big.bin";
        QFile file(path);
        // resize extends the file without writing its bytes, so no 100 MiB is written to disk.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size)); // sparse
        file.close();
        // Keep the head only: the size is what matters here.
        HttpRecorder::Response headOnly;
        headOnly.closeAfterBodyBytes = 0;
        recorder->setResponse(headOnly);

        AppComposition app;

        DialogScript script;
        script.answer(path);
        app.uploads()->sendAnyFile();
        // The first dialog is the file dialog, with its title and "Any Files (*)" filter.
        QCOMPARE(script.asked().at(0).kind, DialogRequest::OpenFile);
        QCOMPARE(script.asked().at(0).title, QStringLiteral("Open File"));
        QCOMPARE(script.asked().at(0).text, QStringLiteral("Any Files (*)"));

        if (!accepted) {
            QCOMPARE(script.asked().size(), 2);
            QCOMPARE(script.asked().at(1).text,
                     QStringLiteral("You can't send file more than 100 MB. Sorry!"));
            QVERIFY(app.uploads()->boxes().isEmpty());
            QTest::qWait(300);
            // An upload of the previous row may still reach the recorder
            // late; none may carry this file.
            const QByteArray mime = QMimeDatabase().mimeTypeForFile(path).name().toUtf8();
            // The Content-Length the refused file would have had: its size plus the framing
            // expectedBody builds around empty content. No recorded upload may declare that
            // length.
            const QByteArray refused =
                QByteArray::number(size + expectedBody("big.bin", mime, {}).size());
            for (const auto& upload : uploads())
                QVERIFY(upload.header("Content-Length") != refused);
        } else {
            QCOMPARE(app.uploads()->boxes().size(), 1);
            QVERIFY(waitForUploads(1));
            const QByteArray mime = QMimeDatabase().mimeTypeForFile(path).name().toUtf8();
            // Only the declared length is checked. It must equal the file size plus the same
            // framing.
            QCOMPARE(uploads().at(0).header("Content-Length"),
                     QByteArray::number(size + expectedBody("big.bin", mime, {}).size()));
            cancelAll(app);
        }
        // Removed so the next row writes its own size afresh.
        QFile::remove(path);
    }

    void sendAnyFileCancelled()
    {
        AppComposition app;
        DialogScript script; // the file dialog is cancelled
        // With no answer given to the script, the file dialog is cancelled, and nothing follows
        // it.
        app.uploads()->sendAnyFile();
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(app.uploads()->boxes().isEmpty());
    }

    // The picture is encoded beside the event loop: the editor waits for it
    // without input, and a capture that arrives meanwhile is not lost when
    // the upload leaves.
    void aCaptureArrivingDuringTheEncodingStays()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        window.show();
        window.document()->screenImage = picture(Qt::magenta);
        recorder->setResponse(
            {200, "application/json", "{\"success\":\"true\",\"fileurl\":\"http://l/next\"}"});
        DialogScript script;

        // The slot is called directly. The editor is disabled at once, and no box exists until the
        // encoding finishes.
        QVERIFY(QMetaObject::invokeMethod(&window, "on_bt_upload_clicked"));
        QVERIFY(!window.isEnabled());
        QVERIFY(app.uploads()->boxes().isEmpty());
        const QPixmap next = picture(Qt::cyan);
        // A new capture arrives while the previous picture is still being encoded.
        window.showCapture(next);

        // Up to 60 seconds for the encoding. After it the editor is enabled and shows the new cyan
        // capture, while the upload carries the magenta picture.
        QVERIFY(TestEnv::waitFor([&] { return window.isEnabled(); }, 60000));
        QCOMPARE(app.uploads()->boxes().size(), 1);
        QVERIFY(window.isVisible());
        QCOMPARE(window.document()->screenImage.toImage(), next.toImage());
        QVERIFY(waitForUploads(1));
        QImage sent;
        QVERIFY(sent.loadFromData(parseUpload(uploads().at(0).body).content, "PNG"));
        QCOMPARE(sent.pixel(0, 0), QColor(Qt::magenta).rgb());
        // The finished box removes itself, and no message was shown along the way.
        QVERIFY(TestEnv::waitFor([&] { return app.uploads()->boxes().isEmpty(); }, 30000));
        QCOMPARE(script.asked().size(), 0);
    }

    void concurrentUploadsStackUpwards()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        recorder->setResponse(slowAnswer());
        DialogScript script;
        // Each sendAnyFile call consumes one scripted answer, so three files start three uploads.
        for (int i = 1; i <= 3; ++i) {
            const QString path = QDir::tempPath() + QStringLiteral("/file%1.txt").arg(i);
            QVERIFY(writeFile(path, QByteArray::number(i)));
            script.answer(path);
            app.uploads()->sendAnyFile();
        }
        QCOMPARE(app.uploads()->boxes().size(), 3);
        QList<QPoint> places;
        for (UploadProgress* box : app.uploads()->boxes()) {
            QVERIFY(box->isVisible());
            QVERIFY(!box->isTemporaryScreenshot());
            places << box->pos();
        }
        // Boxes are listed in the order they were started, one place each, from the bottom
        // upwards.
        QCOMPARE(places, (QList<QPoint>{slot(1), slot(2), slot(3)}));
        QVERIFY(!window.isVisible()); // the main window is left alone

        // An editor upload meanwhile goes above them, covering none.
        window.document()->screenImage = picture(Qt::green);
        clickUpload(window);
        QCOMPARE(app.uploads()->boxes().size(), 4);
        // The editor upload takes the next free place, slot(4), above the three file boxes.
        QCOMPARE(app.uploads()->boxes().last()->pos(), slot(4));
        QVERIFY(waitForUploads(4));

        // Every finished box gives its place back once.
        cancelAll(app);
        QVERIFY(app.uploads()->boxes().isEmpty());
        // After all boxes are cancelled, a new upload starts again at the lowest place.
        script.answer(QDir::tempPath() + "/file1.txt");
        app.uploads()->sendAnyFile();
        QCOMPARE(app.uploads()->boxes().size(), 1);
        QCOMPARE(app.uploads()->boxes().at(0)->pos(), slot(1));
        cancelAll(app);
    }
};

QTEST_MAIN(TestUploadEntry)
#include "tst_uploadentry.moc"
