// SPDX-License-Identifier: GPL-3.0-or-later
// The tray's "&Capture Video" for signed-out and signed-in users, and the
// upload of a real recording to zorvane-cloud on loopback.
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "appcloud.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "cloudaccount.h"
#include "core/appsettings.h"
#include "video/videoentry.h"
#include "video/videorecord.h"
#include "videotestutil.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace VideoTest;

namespace {

// Finds the tray entry by its exact text, mnemonic ampersand included, and returns null when the
// menu has no such entry; the signed-out test checks for null before triggering it.
QAction* videoAction(TrayIcon* tray)
{
    for (QAction* action : tray->systemTrayMenu()->actions()) {
        if (action->text() == QLatin1String("&Capture Video"))
            return action;
    }
    return nullptr;
}

// Comparing hex digests instead of the raw bytes keeps a QCOMPARE failure message short rather
// than printing two whole recordings.
QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

} // namespace

class TestVideoUpload : public QObject {
    Q_OBJECT
private:
    // One server and one account serve every test: they are started and created once in
    // initTestCase, and the signed-in test reads the account's token and user id.
    CloudServerProcess server;
    std::unique_ptr<CloudAccount> account;

private slots:
    void initTestCase()
    {
        AppCloud::prepareProgram();
        QVERIFY2(AppCloud::start(server), qPrintable(server.error()));
        account = std::make_unique<CloudAccount>(server, "video@example.com", "secret1");
        QVERIFY(account->create(server));
    }

    void signedOutUserIsSentToTheAccountTab()
    {
        // Clears the login so the composition built next starts signed out, whatever the settings
        // held before.
        AppSettings::clearLogin();
        AppComposition app;
        QSignalSpy account(app.video(), &VideoEntry::accountTabRequested);
        QSignalSpy events(app.video(), &VideoEntry::analyticsEvent);
        QAction* action = videoAction(app.tray());
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(account.count(), 1);
        QVERIFY(app.video()->recorders().isEmpty());
        // The first analytics event names the signed-out path; the signed-in test expects the same
        // event with "Logined".
        QCOMPARE(events.value(0).value(0).toString(),
                 QString("ec=OpenWindow&ea=VideoRecorder&el=NotLogined"));
    }

    void recordingIsUploadedAndKeptUntilTheUploadEnds()
    {
        // Signs in only by writing the account's token, user id and auth flag into the settings,
        // before AppComposition is built. The format is set to mp4 for the recording.
        AppSettings::setValue(Keys::token, account->token);
        AppSettings::setValue(Keys::userId, account->userId);
        AppSettings::setValue(Keys::isAuth, "1");
        AppSettings::setValue(Keys::videoFormat, "mp4");
        AppComposition app;
        QSignalSpy events(app.video(), &VideoEntry::analyticsEvent);
        videoAction(app.tray())->trigger();
        QCOMPARE(app.video()->recorders().size(), 1);
        QPointer<VideoRecord> recorder = app.video()->recorders().first();
        QCOMPARE(events.value(0).value(0).toString(),
                 QString("ec=OpenWindow&ea=VideoRecorder&el=Logined"));
        // In the middle of the screen.
        const QRect frame = recorder->geometry().united(recorder->cornerGrip()->geometry());
        const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY((frame.center() - middle).manhattanLength() <= 2);
        // Every click opens another recorder.
        videoAction(app.tray())->trigger();
        QCOMPARE(app.video()->recorders().size(), 2);
        // Closing the second recorder leaves the first as the only one under test.
        app.video()->recorders().last()->close();

        QVERIFY(QTest::qWaitForWindowExposed(recorder));
        QSignalSpy preview(recorder.data(), &VideoRecord::previewShown);
        recorder->findChild<QPushButton*>("bt_start_rec")->click();
        // The start button's text turning to "◼ Stop" shows that recording has begun. After one
        // second a second click stops it. The preview signal may already have fired before the spy
        // waits, hence the count check first.
        QVERIFY(TestEnv::waitFor(
            [&] { return recorder->findChild<QPushButton*>("bt_start_rec")->text() == "◼ Stop"; }));
        QTest::qWait(1000);
        recorder->findChild<QPushButton*>("bt_start_rec")->click();
        QVERIFY(preview.count() == 1 || preview.wait(20000));
        // The recorded bytes are read now so they can be compared with what the server later
        // serves.
        const QString file = recorder->tmpFilePath();
        QFile recording(file);
        QVERIFY(recording.open(QIODevice::ReadOnly));
        const QByteArray data = recording.readAll();
        QVERIFY(!data.isEmpty());

        // Seeds the clipboard with a known text, so the link read at the end can only have come
        // from the upload.
        QGuiApplication::clipboard()->setText("before");
        recorder->findChild<QPushButton*>("bt_upload")->click();
        QVERIFY(events.contains({QString("ec=VideoButtons&ea=SaveUpload&el=Upload")}));
        QCOMPARE(app.uploads()->boxes().size(), 1);
        UploadProgress* box = app.uploads()->boxes().first();
        QVERIFY(!box->isTemporaryScreenshot());
        // Closed while the upload runs: the recorder and its file stay.
        recorder->findChild<QPushButton*>("bt_close")->click();
        // Runs pending deferred deletions now. If closing had scheduled the recorder's deletion,
        // the QPointer would already be null here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(recorder);
        QVERIFY(!recorder->isVisible());
        QVERIFY(recorder->isUploading());
        QVERIFY(QFileInfo::exists(file));
        // Once the upload has ended both are gone.
        QVERIFY(TestEnv::waitFor([&] { return recorder.isNull(); }, 30000));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!QFileInfo::exists(QFileInfo(file).path()));

        const QString link = TestEnv::clipboardText();
        // The clipboard link must point at the loopback server, and fetching it must return
        // exactly the recorded bytes.
        QVERIFY2(link.startsWith(server.baseUrl()), qPrintable(link));
        QCOMPARE(sha256(account->get(link)), sha256(data));
    }
};

QTEST_MAIN(TestVideoUpload)
#include "tst_videoupload.moc"
