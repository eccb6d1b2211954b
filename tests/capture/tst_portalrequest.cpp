// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop portal call through a stand-in portal on the test's session bus:
// an answer arrives once, and a request that gets none in time, or whose
// owner goes before it, is closed at the portal (Request.Close), so a
// question the desktop shows for it does not stay on screen.
#include "platform/portalrequest.h"
#include "platform/portalscreensource.h"
#include "testenv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString desktopPath = QStringLiteral("/org/freedesktop/portal/desktop");

// One pending question at the portal: it answers when told to, and counts
// the Close calls it gets.
class StandInRequest : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
    int closes = 0;
public slots:
    void Close() { ++closes; }
};

// The Screenshot interface of the portal: a call makes a request object at
// the path its handle_token names and returns that path.
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    QMap<QString, StandInRequest*> requests;
    ~StandInPortal() override { qDeleteAll(requests); }

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options, const QDBusMessage& call)
    {
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = desktopPath + QStringLiteral("/request/") + sender + QLatin1Char('/') +
                             options.value(QStringLiteral("handle_token")).toString();
        auto* request = new StandInRequest;
        requests.insert(path, request);
        QDBusConnection::sessionBus().registerObject(path, request,
                                                     QDBusConnection::ExportAllSlots);
        return QDBusObjectPath(path);
    }
};

// A portal object without the Screenshot interface, as xdg-desktop-portal
// is where no backend of the desktop gives screenshots.
class PortalWithoutScreenshots : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public slots:
    uint ReadAll() { return 0; }
};

} // namespace

class TestPortalRequest : public QObject {
    Q_OBJECT
    StandInPortal portal;

    PortalRequest* ask(QObject* parent, int timeoutMs)
    {
        return PortalRequest::start(QStringLiteral("org.freedesktop.portal.Screenshot"),
                                    QStringLiteral("Screenshot"), {QString()}, {}, parent,
                                    timeoutMs);
    }

    // The one request the portal was asked, once it was asked.
    StandInRequest* asked(QString* path = nullptr)
    {
        if (!TestEnv::waitFor([&] { return portal.requests.size() == 1; }))
            return nullptr;
        if (path)
            *path = portal.requests.firstKey();
        return portal.requests.first();
    }

private slots:
    void initTestCase()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerObject(desktopPath, &portal, QDBusConnection::ExportAllSlots));
        QVERIFY2(bus.registerService(service), qPrintable(bus.lastError().message()));
    }

    void init()
    {
        for (const QString& path : portal.requests.keys())
            QDBusConnection::sessionBus().unregisterObject(path);
        qDeleteAll(portal.requests);
        portal.requests.clear();
    }

    void answerArrivesOnceAndClosesNothing()
    {
        QObject owner;
        PortalRequest* request = ask(&owner, 30000);
        QSignalSpy finished(request, &PortalRequest::finished);
        QString path;
        StandInRequest* pending = asked(&path);
        QVERIFY(pending);
        QDBusMessage response = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << 0u << QVariantMap{{QStringLiteral("uri"), QStringLiteral("file:///x.png")}};
        QVERIFY(QDBusConnection::sessionBus().send(response));
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().at(0).toUInt(), uint(PortalRequest::Success));
        QCOMPARE(finished.first().at(1).toMap().value(QStringLiteral("uri")).toString(),
                 QStringLiteral("file:///x.png"));
        // A second answer is not another one.
        QVERIFY(QDBusConnection::sessionBus().send(response));
        QTest::qWait(300);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(pending->closes, 0);
    }

    // No answer in time: given up, and the portal's question is closed.
    void unansweredRequestIsClosed()
    {
        QObject owner;
        PortalRequest* request = ask(&owner, 500);
        QSignalSpy finished(request, &PortalRequest::finished);
        StandInRequest* pending = asked();
        QVERIFY(pending);
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().at(0).toUInt(), uint(PortalRequest::TimedOut));
        QVERIFY(TestEnv::waitFor([&] { return pending->closes == 1; }));
    }

    // Its owner goes first (a recording discarded while the desktop asks):
    // the question goes with it.
    void requestOfAnOwnerThatGoesIsClosed()
    {
        auto* owner = new QObject;
        ask(owner, 0);
        StandInRequest* pending = asked();
        QVERIFY(pending);
        delete owner;
        QVERIFY(TestEnv::waitFor([&] { return pending->closes == 1; }));
    }

    // A portal that runs without a screenshot backend for the desktop: the
    // user is told what is missing and what to install.
    void missingScreenshotBackendIsNamed()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        PortalWithoutScreenshots without;
        bus.unregisterObject(desktopPath);
        QVERIFY(bus.registerObject(desktopPath, &without, QDBusConnection::ExportAllSlots));
        QObject context;
        QString failure;
        bool done = false;
        PortalScreenSource().grabAsync(QRect(), &context,
                                       [&](const QImage& picture, const QString& why) {
                                           QVERIFY(picture.isNull());
                                           failure = why;
                                           done = true;
                                       });
        QVERIFY(TestEnv::waitFor([&] { return done; }));
        bus.unregisterObject(desktopPath);
        QVERIFY(bus.registerObject(desktopPath, &portal, QDBusConnection::ExportAllSlots));
        QVERIFY2(failure.contains(QStringLiteral("xdg-desktop-portal-gtk")), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TestPortalRequest)
#include "tst_portalrequest.moc"
