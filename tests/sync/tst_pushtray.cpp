// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program's services against zorvane-cloud on loopback, on a
// desktop with a real tray (trayer): watching pauses while the Settings
// window is open, a pushed tray message is shown, and the
// tray icon turns offline while the server is away and back when it returns,
// when commands flow again.
#include "app/appcomposition.h"
#include "core/appsettings.h"
#include "sync/clipboardsync.h"
#include "cloudserverprocess.h"
#include "core/networkcontext.h"
#include "sync/pushchannel.h"
#include "testenv.h"
#include "trayballoon.h"
#include "app/trayicon.h"
#include "app/windowcoordinator.h"
#include "settings/settings.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestPushTray : public QObject {
    Q_OBJECT
private:
    CloudServerProcess server;
    QString channel; // this installation's own

    static QImage picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }
    static bool showsIcon(AppComposition& app, const QString& resource)
    {
        return picture(app.tray()->systemTrayIcon()->icon()) == picture(QIcon(resource));
    }
    bool push(const QString& option, const QString& text)
    {
        const CommandResult r = server.command({"push", channel, option, text});
        return r.exitCode == 0;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY2(server.start({"--poll-timeout", "60"}), qPrintable(server.error()));
        TestEnv::pointEndpointsAt(server.baseUrl());
        const QString uuid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
        AppSettings::setValue(Keys::uuid, uuid);
        channel = QStringLiteral("zorvane11111111222233334444555555555555");
    }

    void trayMessageAndOfflineIcon()
    {
        AppComposition app;
        QVERIFY(TestEnv::waitFor(
            [&] { return app.tray()->systemTrayIcon()->geometry().width() > 0; }, 10000));
        // Events go on while waiting: the poll comes from this process.
        QVERIFY(TestEnv::waitFor([&] { return server.parkedPolls() >= 1; }, 8000));
        QVERIFY(push("--tray", "Backup finished"));
        QVERIFY(TestEnv::waitFor([] { return TrayBalloon::shows("Backup finished"); }));
        QVERIFY(showsIcon(app, ":/favicon.ico"));

        // Gone: the held poll ends, the next ones fail.
        QSignalSpy reach(app.network(), &NetworkContext::accessibilityChanged);
        QElapsedTimer stopped;
        stopped.start();
        server.stop();
        QVERIFY(TestEnv::waitFor([&] { return showsIcon(app, ":/favicon2.png"); }, 5000));
        QCOMPARE(app.push()->nextDelayMs(), PushChannel::retryMs);
        qInfo("offline icon %lld ms after the server stopped", stopped.elapsed());

        // Back on the same address: online at the next poll, commands flow.
        QVERIFY2(server.restartOnSamePort({"--poll-timeout", "60"}), qPrintable(server.error()));
        // The poll is held again; its answer brings the online icon.
        QVERIFY(TestEnv::waitFor([&] { return server.parkedPolls() >= 1; }, 8000));
        QVERIFY(push("--tray", "Welcome back"));
        QVERIFY(TestEnv::waitFor([] { return TrayBalloon::shows("Welcome back"); }));
        QVERIFY(showsIcon(app, ":/favicon.ico"));
        QCOMPARE(reach.size(), 2);
    }

    // The server signs the user out while the Settings window is open: the
    // Account tab turns to its signed-out look at once.
    void pushedSignOutShowsInTheOpenSettings()
    {
        const QString email = QStringLiteral("sam@example.com");
        QCOMPARE(server.command({"user", "add", email, "secret1"}).exitCode, 0);
        const QJsonObject login =
            server.login(email, "secret1", AppSettings::text(Keys::uuid));
        QVERIFY(!login.value("token").toString().isEmpty());
        AppSettings::setValue(Keys::token, login.value("token").toString());
        AppSettings::setValue(Keys::userId, login.value("user_id").toString());
        AppSettings::setValue(Keys::isAuth, QStringLiteral("1"));
        AppComposition app;
        app.windows()->openSettings();
        Settings* window = app.windows()->settings();
        QVERIFY(window);
        auto* logout = window->findChild<QPushButton*>(QStringLiteral("bt_logout"));
        auto* signIn = window->findChild<QPushButton*>(QStringLiteral("bt_login"));
        // On the Account tab, which need not be the one in front.
        QTRY_VERIFY_WITH_TIMEOUT(!logout->isHidden(), 10000);
        QVERIFY(signIn->isHidden());

        QVERIFY(TestEnv::waitFor([&] { return server.parkedPolls() >= 1; }, 8000));
        QCOMPARE(server.command({"push", "--user", email, "--logout"}).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!AppSettings::isSignedIn(), 10000);
        QVERIFY(!signIn->isHidden());
        QVERIFY(logout->isHidden());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("user_name"))->text(),
                 QCoreApplication::translate("Settings", "You are not logined"));
        app.windows()->closeSettings();
    }

    void settingsWindowPausesWatching()
    {
        AppSettings::setValue(Keys::watchClipboard, true);
        AppComposition app;
        QVERIFY(app.clipboardSync()->isWatching());
        app.windows()->openSettings();
        QVERIFY(app.windows()->settings());
        QVERIFY(!app.clipboardSync()->isWatching());
        // Switched off in the window: it stays off once the window closes.
        AppSettings::setValue(Keys::watchClipboard, false);
        app.windows()->closeSettings();
        QVERIFY(!app.clipboardSync()->isWatching());
        app.windows()->openSettings();
        AppSettings::setValue(Keys::watchClipboard, true);
        app.windows()->closeSettings();
        QVERIFY(app.clipboardSync()->isWatching());
        // Switched with the window closed: watching follows at once.
        AppSettings::setValue(Keys::watchClipboard, false);
        QVERIFY(!app.clipboardSync()->isWatching());
        AppSettings::setValue(Keys::watchClipboard, true);
        QVERIFY(app.clipboardSync()->isWatching());
    }
};

QTEST_MAIN(TestPushTray)
#include "tst_pushtray.moc"
