// SPDX-License-Identifier: GPL-3.0-or-later
// An upload box hidden with "_" on a desktop with a real tray (trayer): the
// upload goes on, the tray announces the link, the box still fades out,
// deletes itself and gives its place back once.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "capture/capturecontroller.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "editor/editordocument.h"
#include "editor/screenshot.h"
#include "httprecorder.h"
#include "trayballoon.h"
#include "uploadtestutil.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace UploadTest;

class TestUploadTray : public QObject {
    Q_OBJECT
private:
    // Local HTTP server that every endpoint points at. It is made once for all test functions, so
    // each test sets the response it needs before uploading.
    HttpRecorder* recorder = nullptr;

    // The tray's message balloon, when one is up.

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        // Closing or hiding the upload box must not end the application while the upload still
        // runs.
        QApplication::setQuitOnLastWindowClosed(false);
        recorder = new HttpRecorder(this);
        TestEnv::pointEndpointsAt(recorder->baseUrl());
    }

    void hiddenBoxAnnouncesThroughTheTray()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        // The tray icon gets a non-empty geometry only once the tray host has embedded it. Until
        // then no balloon could show beside it.
        QVERIFY(TestEnv::waitFor(
            [&] { return app.tray()->systemTrayIcon()->geometry().width() > 0; }, 10000));

        HttpRecorder::Response late{200, "application/json",
                                    "{\"success\":\"true\",\"fileurl\":\"http://l/tray\"}"};
        // The one-second delay keeps the reply back until after the close button below has hidden
        // the box.
        late.delayMs = 1000;
        recorder->setResponse(late);
        QPixmap shot(40, 30);
        shot.fill(Qt::yellow);
        window.document()->screenImage = shot;
        QVERIFY(TestEnv::uploadFromEditor(&window));
        // A QPointer turns null when the box is deleted, which is how the later check sees the
        // self-deletion.
        QPointer<UploadProgress> box = app.uploads()->boxes().value(0);
        QVERIFY(box);
        QSignalSpy done(box.data(), &UploadProgress::uploadDone);
        const QString name = QFileInfo(box->filePath()).fileName();

        // The close button only hides the box; the upload and its reply handling must go on
        // regardless.
        QTest::mouseClick(box->findChild<QPushButton*>("bt_close"), Qt::LeftButton);
        QVERIFY(!box->isVisible());
        QVERIFY(waitForReplyHandled(box));
        QCOMPARE(TestEnv::clipboardText(), QStringLiteral("http://l/tray"));

        QVERIFY(TestEnv::waitFor([] { return TrayBalloon::shown() != nullptr; }));
        const QStringList shown = TrayBalloon::texts();
        QVERIFY2(shown.contains("Zorvane Cloud"), qPrintable(shown.join('|')));
        QVERIFY2(shown.contains("Your file " + name + " has been uploaded!"),
                 qPrintable(shown.join('|')));

        // uploadDone comes at the end of the fade, after the reply was handled. flushDeletes then
        // runs the box's deferred deletion.
        QVERIFY(TestEnv::waitFor([&] { return done.count() > 0; }, 6000));
        flushDeletes();
        QVERIFY(box.isNull());
        // Waiting a while longer and still counting one emission shows the signal does not fire a
        // second time.
        QTest::qWait(200);
        QCOMPARE(done.count(), 1);

        // The place is free again: the next file goes to the first place.
        const QString path = QDir::tempPath() + "/next.txt";
        QVERIFY(writeFile(path, "next"));
        recorder->setResponse({});
        DialogScript script;
        script.answer(path);
        app.uploads()->sendAnyFile();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        UploadProgress* next = app.uploads()->boxes().value(0);
        QVERIFY(next);
        // The first place sits a fixed offset from the screen's bottom-right corner. Getting it
        // here proves the hidden box gave its place back.
        QCOMPARE(next->pos(), QPoint(screen.width() - 320, screen.height() - 120));
        QVERIFY(waitForReplyHandled(next));
    }

    void visibleBoxNeedsNoNotice()
    {
        AppComposition app;
        QVERIFY(TestEnv::waitFor(
            [&] { return app.tray()->systemTrayIcon()->geometry().width() > 0; }, 10000));
        // Hides a balloon left over from an earlier test, so the final check only sees one raised
        // during this test.
        if (QWidget* old = TrayBalloon::shown())
            old->hide();
        recorder->setResponse(
            {200, "application/json", "{\"success\":\"true\",\"fileurl\":\"http://l/seen\"}"});
        const QString path = QDir::tempPath() + "/seen.txt";
        QVERIFY(writeFile(path, "seen"));
        DialogScript script;
        script.answer(path);
        app.uploads()->sendAnyFile();
        QPointer<UploadProgress> box = app.uploads()->boxes().value(0);
        QVERIFY(box && box->isVisible());
        QVERIFY(waitForReplyHandled(box));
        // Gives the tray time to raise a balloon. None must come, because the box stayed visible.
        QTest::qWait(300);
        QVERIFY(!TrayBalloon::shown());
    }
};

QTEST_MAIN(TestUploadTray)
#include "tst_uploadtray.moc"
