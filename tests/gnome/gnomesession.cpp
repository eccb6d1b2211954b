// SPDX-License-Identifier: GPL-3.0-or-later
#include "gnomesession.h"

#include "testenv.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Each name serves as both the D-Bus service and the interface; the session objects that each one
// creates answer on the same name with ".Session" appended.
const QString mutterRemote = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString mutterCast = QStringLiteral("org.gnome.Mutter.ScreenCast");
// The virtual monitor gnome-shell --virtual-monitor makes.
const QString monitor = QStringLiteral("Meta-0");
// evdev's BTN_LEFT and KEY_ESC.
constexpr int leftButton = 272;
constexpr int escape = 1;

// Blocks for up to 30 seconds on the session bus. A missing service or a timeout comes back as an
// error message rather than an exception, so every caller passes the reply through failed().
QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& args = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
    m.setArguments(args);
    return QDBusConnection::sessionBus().call(m, QDBus::Block, 30000);
}

// Only a method return counts as success. Error replies, including timeouts, are logged with their
// name and text, so a failing test shows which D-Bus call went wrong.
bool failed(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return false;
    qWarning("%s: %s", qPrintable(reply.errorName()), qPrintable(reply.errorMessage()));
    return true;
}

} // namespace

GnomeSession::GnomeSession()
{
    // The shell answers screenshots only to the names of its own tools.
    QDBusConnection::sessionBus().registerService(QStringLiteral("org.gnome.Screenshot"));
}

// The remote desktop session is stopped only when connectInput got far enough to store its path.
GnomeSession::~GnomeSession()
{
    TestEnv::stopProcess(appProcess);
    if (!remoteSession.isEmpty())
        call(mutterRemote, remoteSession, mutterRemote + QStringLiteral(".Session"),
             QStringLiteral("Stop"));
}

bool GnomeSession::connectInput()
{
    // A non-empty stream means an earlier call finished every step, so that connection is reused.
    // A failure part way through leaves both members empty, and the next call starts over.
    if (!stream.isEmpty())
        return true;
    // Absolute pointer motion is relative to a screen-cast stream linked
    // to the remote desktop session: one of the whole monitor.
    QDBusMessage reply = call(mutterRemote, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                              mutterRemote, QStringLiteral("CreateSession"));
    if (failed(reply))
        return false;
    const QString session = reply.arguments().value(0).value<QDBusObjectPath>().path();
    QDBusInterface remote(mutterRemote, session, mutterRemote + QStringLiteral(".Session"));
    // The screen cast is tied to this remote desktop session through its SessionId, which is read
    // as a D-Bus property.
    const QString id = remote.property("SessionId").toString();
    QVariantMap castOptions{{QStringLiteral("remote-desktop-session-id"), id}};
    reply = call(mutterCast, QStringLiteral("/org/gnome/Mutter/ScreenCast"), mutterCast,
                 QStringLiteral("CreateSession"), {castOptions});
    if (failed(reply))
        return false;
    const QString cast = reply.arguments().value(0).value<QDBusObjectPath>().path();
    // Recording the virtual monitor yields the stream path that absolute pointer motion is later
    // addressed to.
    reply = call(mutterCast, cast, mutterCast + QStringLiteral(".Session"),
                 QStringLiteral("RecordMonitor"), {monitor, QVariantMap()});
    if (failed(reply))
        return false;
    const QString castStream = reply.arguments().value(0).value<QDBusObjectPath>().path();
    // Start comes last, once the stream exists; the members are set only after it succeeds.
    if (failed(call(mutterRemote, session, mutterRemote + QStringLiteral(".Session"),
                    QStringLiteral("Start"))))
        return false;
    remoteSession = session;
    stream = castStream;
    return true;
}

// Connects lazily, so the first input call of a test creates the sessions. The method name is sent
// unchanged to the Session interface.
bool GnomeSession::notify(const char* method, const QVariantList& args)
{
    if (!connectInput())
        return false;
    return !failed(call(mutterRemote, remoteSession, mutterRemote + QStringLiteral(".Session"),
                        QString::fromLatin1(method), args));
}

// Press, then release. If the press fails, the release is not sent.
bool GnomeSession::key(int code)
{
    return notify("NotifyKeyboardKeycode", {uint(code), true}) &&
           notify("NotifyKeyboardKeycode", {uint(code), false});
}

bool GnomeSession::moveTo(const QPoint& at)
{
    // The connection must exist before the argument list is built, because stream stays empty
    // until connectInput fills it.
    if (!connectInput())
        return false;
    return notify("NotifyPointerMotionAbsolute", {stream, double(at.x()), double(at.y())});
}

bool GnomeSession::button(bool pressed)
{
    return notify("NotifyPointerButton", {leftButton, pressed});
}

// From (0,0) to (100,50) in 4 steps visits (25,13), (50,25), (75,38) and (100,50), since QPoint's
// division rounds. The last step always lands on to. With steps of 0 or less, the button goes down
// and up at from. The waits space the events out.
bool GnomeSession::drag(const QPoint& from, const QPoint& to, int steps)
{
    if (!moveTo(from))
        return false;
    QTest::qWait(30);
    if (!button(true))
        return false;
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(20);
        if (!moveTo(from + (to - from) * i / steps))
            return false;
    }
    QTest::qWait(30);
    return button(false);
}

// Reads the shell's property afresh on every call, so it can be polled.
bool GnomeSession::overviewActive()
{
    QDBusInterface shell(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                         QStringLiteral("org.gnome.Shell"));
    return shell.property("OverviewActive").toBool();
}

bool GnomeSession::leaveOverview()
{
    // Escape is sent only while the overview is open; then the loop waits up to 30 seconds for it
    // to close.
    if (overviewActive() && !key(escape))
        return false;
    return TestEnv::waitFor([] { return !overviewActive(); }, 30000);
}

namespace {

QDBusMessage callPermissionStore(const QString& method, const QVariantList& args)
{
    const QString store = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
    return call(store, QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"), store,
                method, args);
}

} // namespace

// Writes the "screenshot" entry of the "screenshot" table, creating it if it is absent, with the
// answer as the only permission string.
bool GnomeSession::answerScreenshotQuestion(const QString& answer)
{
    // App id "": programs outside a sandbox.
    return !failed(callPermissionStore(QStringLiteral("SetPermission"),
                                       {QStringLiteral("screenshot"), true,
                                        QStringLiteral("screenshot"), QString(),
                                        QStringList{answer}}));
}

QString GnomeSession::screenshotAnswer()
{
    // Lookup returns a map from app id to permission strings. The entry under the empty app id,
    // the one answerScreenshotQuestion writes, gives its first string. The result is empty when
    // the lookup fails or nothing is stored.
    const QDBusMessage reply = callPermissionStore(
        QStringLiteral("Lookup"), {QStringLiteral("screenshot"), QStringLiteral("screenshot")});
    if (failed(reply))
        return QString();
    QMap<QString, QStringList> answers;
    reply.arguments().value(0).value<QDBusArgument>() >> answers;
    return answers.value(QString()).value(0);
}

void GnomeSession::writeSettings()
{
    // A loopback port nothing listens on: no request leaves the machine.
    TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:9/"));
}

bool GnomeSession::startApp(const QStringList& args)
{
    // The app's output goes straight to the test's own stdout and stderr; only its start is
    // awaited.
    appProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    appProcess.start(TestEnv::binDir() + QStringLiteral("/zorvane"), args);
    return appProcess.waitForStarted(10000);
}

QImage GnomeSession::screenshot()
{
    // The counter gives each shot its own file name. The shell writes the PNG without cursor or
    // flash, and it is read back and deleted. An empty image marks failure, and RGB32 gives
    // callers a single pixel format.
    static int count = 0;
    const QString file =
        QDir(TestEnv::root()).filePath(QStringLiteral("shell-%1.png").arg(++count));
    const QDBusMessage reply = call(QStringLiteral("org.gnome.Shell.Screenshot"),
                                    QStringLiteral("/org/gnome/Shell/Screenshot"),
                                    QStringLiteral("org.gnome.Shell.Screenshot"),
                                    QStringLiteral("Screenshot"), {false, false, file});
    if (failed(reply) || !reply.arguments().value(0).toBool())
        return {};
    QImage shot(file);
    QFile::remove(file);
    return shot.convertToFormat(QImage::Format_RGB32);
}
