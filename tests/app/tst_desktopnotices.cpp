// SPDX-License-Identifier: GPL-3.0-or-later
// Notices through the desktop's notification service: a session bus of the
// test's own (dbus-daemon) with a notification service on a second
// connection, as a desktop runs one. The program's notices arrive with
// their buttons, a button the user presses has its effect, and without the
// service or with the setting off the tray's balloon says it.
#include "app/appcomposition.h"
#include "app/desktopnotices.h"
#include "app/trayicon.h"
#include "cloud/uploadlauncher.h"
#include "core/appsettings.h"
#include "editor/screenshot.h"
#include "platform/desktopnotifications.h"
#include "recognition/textcapture.h"
#include "testenv.h"
#include "textpictures.h"
#include "trayballoon.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        uint id;
        QString summary, body;
        QStringList actions;
    };
    QList<Notice> received;

    explicit NotificationServer(const QString& address)
        : bus(QDBusConnection::connectToBus(address, QStringLiteral("notification-server")))
    {
    }
    bool start()
    {
        return bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots) &&
               bus.registerService(serviceName);
    }
    void stop()
    {
        bus.unregisterService(serviceName);
        bus.unregisterObject(objectPath);
    }
    // The user presses a button of notice id.
    void press(uint id, const QString& key)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(objectPath, serviceName, QStringLiteral("ActionInvoked"));
        signal << id << key;
        bus.send(signal);
    }

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int)
    {
        received.append({++lastId, summary, body, actions});
        return lastId;
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

private:
    QDBusConnection bus;
    uint lastId = 0;
};

// Where the program opens links and folders, instead of a browser.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TestDesktopNotices : public QObject {
    Q_OBJECT
    NotificationServer* server = nullptr;
    OpenedUrls opened;

private slots:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        server =
            new NotificationServer(QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")));
        QVERIFY(server->start());
        for (const char* scheme : {"http", "https", "file", "ftp", "smb", "javascript", "zorvane"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "open");
        TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:1/"));
    }
    void init()
    {
        server->received.clear();
        opened.urls.clear();
        AppSettings::setValue(Keys::desktopNotifications, true);
    }

    void linkCopiedOffersOpenAndCopyAgain()
    {
        AppComposition app;
        const QString link = QStringLiteral("http://127.0.0.1:1/f/0123456789abcdef01234567/a.png");
        emit app.uploads()->linkCopied(link);
        QVERIFY(TestEnv::waitFor([&] { return server->received.size() == 1; }));
        const NotificationServer::Notice notice = server->received.first();
        QCOMPARE(notice.summary, QStringLiteral("Link copied"));
        QCOMPARE(notice.body, link);
        QCOMPARE(notice.actions, (QStringList{"open", "Open", "copy", "Copy again"}));

        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        server->press(notice.id, QStringLiteral("copy"));
        QVERIFY(TestEnv::waitFor([&] { return QGuiApplication::clipboard()->text() == link; }));
        server->press(notice.id, QStringLiteral("open"));
        QVERIFY(TestEnv::waitFor([&] { return opened.urls.size() == 1; }));
        QCOMPARE(opened.urls.first(), QUrl(link));
        // A button of another notice does nothing.
        server->press(notice.id + 100, QStringLiteral("open"));
        QTest::qWait(200);
        QCOMPARE(opened.urls.size(), 1);
    }

    // A link from an upload's answer reaches the browser only as http or
    // https with a host: anything else has no Open button, and a press of
    // "open" anyway (the service sends any key it likes) opens nothing.
    void onlyWebLinksAreOpened_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QUrl>("opens");
        QTest::newRow("https") << "https://127.0.0.1:1/f/a.png"
                               << QUrl("https://127.0.0.1:1/f/a.png");
        QTest::newRow("upper-case scheme, spaces around")
            << " HTTP://127.0.0.1:1/f/b " << QUrl("http://127.0.0.1:1/f/b");
        QTest::newRow("file") << "file:///etc/passwd" << QUrl();
        QTest::newRow("javascript") << "javascript:alert(1)" << QUrl();
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << QUrl();
        QTest::newRow("smb") << "smb://127.0.0.1/share" << QUrl();
        QTest::newRow("own scheme") << "zorvane://open?x=1" << QUrl();
        QTest::newRow("http without a host") << "http:///f/x" << QUrl();
        QTest::newRow("relative") << "/etc/passwd" << QUrl();
        QTest::newRow("not a link") << "Upload done" << QUrl();
    }
    void onlyWebLinksAreOpened()
    {
        QFETCH(QString, link);
        QFETCH(QUrl, opens);
        AppComposition app;
        emit app.uploads()->linkCopied(link);
        QVERIFY(TestEnv::waitFor([&] { return server->received.size() == 1; }));
        const NotificationServer::Notice notice = server->received.first();
        const QStringList copy{"copy", "Copy again"};
        const QStringList offered = opens.isEmpty() ? copy : QStringList{"open", "Open"} + copy;
        QCOMPARE(notice.actions, offered);
        server->press(notice.id, QStringLiteral("open"));
        if (opens.isEmpty()) {
            // Copy again, pressed after it, shows the press was handled.
            QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
            server->press(notice.id, QStringLiteral("copy"));
            QVERIFY(TestEnv::waitFor([&] { return QGuiApplication::clipboard()->text() == link; }));
            QVERIFY(opened.urls.isEmpty());
        } else {
            QVERIFY(TestEnv::waitFor([&] { return opened.urls.size() == 1; }));
            QCOMPARE(opened.urls.first(), opens);
        }
    }

    // A save, through the dialog or without one, is told once, with the
    // folder's button.
    void savedOffersTheFolder_data()
    {
        QTest::addColumn<bool>("quick");
        QTest::newRow("saved") << false;
        QTest::newRow("quick save") << true;
    }

    void savedOffersTheFolder()
    {
        QFETCH(bool, quick);
        const QString folder =
            QDir::tempPath() + (quick ? QStringLiteral("/quick") : QStringLiteral("/shots"));
        AppSettings::setValue(Keys::saveFolder, quick ? folder : QString());
        AppSettings::setValue(Keys::quickSave, quick);
        AppComposition app;
        QString path;
        if (quick) {
            QPixmap shot(30, 20);
            shot.fill(Qt::blue);
            app.editor()->showCapture(shot);
            QVERIFY(QMetaObject::invokeMethod(app.editor(), "clickSave"));
            path = folder + QStringLiteral("/screenshot1.png");
            QVERIFY(QFile::exists(path));
        } else {
            // Markup and an ampersand in the name are shown as they are.
            path = folder + QStringLiteral("/<i>&screenshot1.png");
            emit app.editor()->saved(path);
        }
        QVERIFY(TestEnv::waitFor([&] { return server->received.size() == 1; }));
        const NotificationServer::Notice notice = server->received.first();
        QCOMPARE(notice.summary, QStringLiteral("Saved to %1").arg(path));
        QCOMPARE(notice.actions, (QStringList{"folder", "Open folder"}));
        server->press(notice.id, QStringLiteral("folder"));
        QVERIFY(TestEnv::waitFor([&] { return opened.urls.size() == 1; }));
        QCOMPARE(opened.urls.first(), QUrl::fromLocalFile(folder));
        QTest::qWait(200);
        QCOMPARE(server->received.size(), 1);
        AppSettings::setValue(Keys::quickSave, false);
        AppSettings::setValue(Keys::saveFolder, QString());
    }

    // The body is text, never markup: the service gets it escaped.
    void bodyIsEscaped()
    {
        AppComposition app;
        emit app.uploads()->linkCopied(QStringLiteral("http://127.0.0.1:1/f/x?a=<b>&c"));
        QVERIFY(TestEnv::waitFor([&] { return server->received.size() == 1; }));
        QCOMPARE(server->received.first().body,
                 QStringLiteral("http://127.0.0.1:1/f/x?a=&lt;b&gt;&amp;c"));
    }

    void withoutTheServiceTheBalloonSaysIt()
    {
        server->stop();
        AppComposition app;
        QSignalSpy fallback(app.desktopNotices()->service(), &DesktopNotifications::unavailable);
        app.desktopNotices()->say(QStringLiteral("The hotkey Print is taken"));
        QVERIFY(fallback.wait(5000));
        QCOMPARE(fallback.first().first().toString(), QStringLiteral("The hotkey Print is taken"));
        // What the user sees: the tray's own balloon.
        QVERIFY(TestEnv::waitFor(
            [] { return TrayBalloon::shows(QStringLiteral("The hotkey Print is taken")); }));
        QVERIFY(server->start());
    }

    void settingOffKeepsTheBalloon()
    {
        AppSettings::setValue(Keys::desktopNotifications, false);
        AppComposition app;
        QSignalSpy fallback(app.desktopNotices()->service(), &DesktopNotifications::unavailable);
        emit app.uploads()->linkCopied(QStringLiteral("http://127.0.0.1:1/f/x"));
        app.desktopNotices()->say(QStringLiteral("The hotkey Print is taken"));
        QCOMPARE(fallback.count(), 1);
        QVERIFY(TestEnv::waitFor(
            [] { return TrayBalloon::shows(QStringLiteral("The hotkey Print is taken")); }));
        QTest::qWait(200);
        QVERIFY(server->received.isEmpty());
    }

    // Capture text's notice offers the code's address; a click on the
    // balloon the user sees opens it.
    void textNoticeClickOpensTheCode()
    {
        AppComposition app;
        auto* capture = app.findChild<TextCapture*>();
        QVERIFY(capture);
        const QString link = QStringLiteral("http://127.0.0.1:1/notes");
        capture->readPicture(QPixmap::fromImage(TextPictures::qrCode(link.toUtf8(), 4)));
        QWidget* balloon = nullptr;
        QVERIFY(TestEnv::waitFor(
            [&] {
                balloon = TrayBalloon::shown();
                return balloon && TrayBalloon::texts()
                                      .join(QLatin1Char(' '))
                                      .contains(QStringLiteral("Click here to open ") + link);
            },
            60000));
        QTest::mouseClick(balloon, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(TestEnv::waitFor([&] { return opened.urls.size() == 1; }));
        QCOMPARE(opened.urls.first(), QUrl(link));
    }

    // A new installation's first start says how to capture, once, through
    // the desktop's service even with its notices off: the tray's balloon
    // would leave the text stack loaded in an otherwise idle program.
    void firstStartSaysHowToCapture()
    {
        AppSettings::setValue(Keys::desktopNotifications, false);
        AppSettings::open()->remove(QLatin1String(Keys::askBeforeUpload.name));
        AppSettings::setValue(Keys::uuid, QString());
        {
            AppComposition app;
            QVERIFY(TestEnv::waitFor([&] { return server->received.size() == 1; }));
            QVERIFY(server->received.first().summary.contains("Press Print to capture a region"));
        }
        AppComposition again;
        QTest::qWait(300);
        QCOMPARE(server->received.size(), 1);
        // Where the desktop shows no tray (a stock GNOME) and no program may
        // take keys, the hint sends the user to the window and to Settings.
        again.desktopNotices()->firstStartHint(false, false, QString(), false);
        QVERIFY(TestEnv::waitFor([&] { return server->received.size() == 2; }));
        const QString noTray = server->received.last().summary;
        QVERIFY2(!noTray.contains("tray icon to") && noTray.contains("no tray icons") &&
                     noTray.contains("Hot Keys tab"),
                 qPrintable(noTray));
    }
};

// The test's own session bus, started before the application connects. It
// starts no service on demand: the system's own notification daemon would
// answer in the test service's place once that leaves.
int main(int argc, char* argv[])
{
    QTemporaryDir busDir;
    QFile config(busDir.filePath(QStringLiteral("session.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir=" +
        busDir.path().toUtf8() +
        "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
        "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
        "<allow own=\"*\"/></policy></busconfig>\n");
    config.close();
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted() || !daemon.waitForReadyRead(10000)) {
        std::fputs("dbus-daemon did not start\n", stderr);
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.readLine().trimmed());
    int status;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        TestDesktopNotices test;
        status = QTest::qExec(&test, argc, argv);
    }
    daemon.terminate();
    daemon.waitForFinished(5000);
    return status;
}
#include "tst_desktopnotices.moc"
