// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/portalscreencast.h"

#include "core/appsettings.h"
#include "platform/platform.h"
#include "platform/portalrequest.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

// Drives one screen cast through the ScreenCast portal as a chain of asynchronous steps: start()
// calls CreateSession, and each step's finished handler starts the next, from selectSources() to
// startCast() and then openRemote(). Each step captures generation when it starts and drops its
// answer when close() has raised it since, so a closed or restarted cast never hears from older
// steps. The steps share the session handle, the chosen stream, the restore token and the PipeWire
// descriptor. ready() follows only when all four steps succeed. A failing step goes through
// fail(), which closes the session before failed() is emitted.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString castInterface = QStringLiteral("org.freedesktop.portal.ScreenCast");
// The non-interactive steps answer at once; only Start may wait for the user.
constexpr int stepTimeoutMs = 30000;
// The cursor left out of the frames, or drawn into them as a screen shows it.
constexpr uint hiddenCursor = 1;
constexpr uint embeddedCursor = 2;
// The user's choice is kept until revoked.
constexpr uint persistUntilRevoked = 2;

// Reads one property of the ScreenCast interface with a blocking Properties.Get of at most 5 s. An
// error reply, an empty reply or a value that is not a number gives 0, so callers take a missing
// property as version 0, no source types or no cursor modes.
uint portalProperty(const char* name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << castInterface << QString::fromLatin1(name);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    // The single reply argument is a D-Bus variant, so it is unwrapped from QDBusVariant before it
    // is turned into a number.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
}

// The first stream of Start's "streams" (a(ua{sv})).
PortalScreenCast::Stream firstStream(const QVariant& streams)
{
    PortalScreenCast::Stream stream;
    // Anything but an array yields the default Stream, whose node 0 startCast() treats as no
    // stream at all.
    const QDBusArgument arg = streams.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::ArrayType)
        return stream;
    arg.beginArray();
    bool first = true;
    while (!arg.atEnd()) {
        uint node = 0;
        QVariantMap props;
        arg.beginStructure();
        arg >> node >> props;
        arg.endStructure();
        // Later entries are still read and dropped, so the argument walks on to the end of the
        // array before endArray().
        if (!first)
            continue;
        first = false;
        stream.node = node;
        // position and size are (ii) structures; an absent or differently typed entry gives (0,
        // 0), so an empty size reaches the caller as an empty QSize.
        const auto pair = [&props](const char* key) {
            QPoint p;
            const QDBusArgument v = props.value(QLatin1String(key)).value<QDBusArgument>();
            if (v.currentType() != QDBusArgument::StructureType)
                return p;
            int a = 0;
            int b = 0;
            v.beginStructure();
            v >> a >> b;
            v.endStructure();
            return QPoint(a, b);
        };
        // Without source_type the default Monitor stays.
        if (props.contains(QStringLiteral("source_type")))
            stream.sourceType = props.value(QStringLiteral("source_type")).toUInt();
        stream.position = pair("position");
        const QPoint size = pair("size");
        stream.size = QSize(size.x(), size.y());
    }
    arg.endArray();
    return stream;
}

QString failureText(uint code)
{
    const char* text = nullptr;
    switch (code) {
    case PortalRequest::Cancelled:
        text = QT_TRANSLATE_NOOP("PortalScreenCast",
                                 "The desktop refused the screen recording (it was cancelled or "
                                 "is not allowed).");
        break;
    case PortalRequest::Unreachable:
        text = QT_TRANSLATE_NOOP("PortalScreenCast",
                                 "The desktop offers no screen recording to programs: the "
                                 "xdg-desktop-portal service is missing or does not answer.");
        break;
    default:
        text = QT_TRANSLATE_NOOP("PortalScreenCast",
                                 "The desktop could not start the screen recording.");
        break;
    }
    // The sentences above are only marked for translation; they are translated here, in the same
    // PortalScreenCast context they were marked in.
    return QCoreApplication::translate("PortalScreenCast", text);
}

} // namespace

PortalScreenCast::PortalScreenCast(QObject* parent) : QObject(parent) {}

PortalScreenCast::~PortalScreenCast()
{
    close();
}

bool PortalScreenCast::available()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Both checks are blocking property reads; a portal older than version 4 or one offering no
    // source types counts as unavailable.
    return portalProperty("version") >= 4 && portalProperty("AvailableSourceTypes") != 0;
}

void PortalScreenCast::start(uint sources, const QString& restoreToken)
{
    // close() ends any running cast and raises generation, so the steps of an earlier start() drop
    // their answers.
    close();
    const uint run = generation;
    auto* request = PortalRequest::start(
        castInterface, QStringLiteral("CreateSession"), {},
        {{QStringLiteral("session_handle_token"), QStringLiteral("zorvane_cast%1").arg(run)}}, this,
        stepTimeoutMs);
    connect(request, &PortalRequest::finished, this,
            [this, run, sources, restoreToken](uint code, const QVariantMap& results) {
                if (run != generation)
                    return;
                // session is stored before the code is checked, so a handle that came with a
                // failure answer is still closed by fail() through close().
                session = results.value(QStringLiteral("session_handle")).toString();
                if (code != PortalRequest::Success || session.isEmpty())
                    return fail(code, QStringLiteral("CreateSession"));
                selectSources(sources, restoreToken);
            });
}

void PortalScreenCast::selectSources(uint sources, const QString& restoreToken)
{
    // multiple false asks for a single source, which is why startCast() keeps only the first
    // stream.
    QVariantMap options{{QStringLiteral("types"), sources},
                        {QStringLiteral("multiple"), false},
                        {QStringLiteral("persist_mode"), persistUntilRevoked}};
    const uint cursorMode = cursorShown ? embeddedCursor : hiddenCursor;
    // AvailableCursorModes is a bit mask; the mode is sent only when its bit is set, otherwise the
    // option is left out. With cursorShown false, mode 1 is sent only when bit 1 is set.
    if (portalProperty("AvailableCursorModes") & cursorMode)
        options.insert(QStringLiteral("cursor_mode"), cursorMode);
    if (!restoreToken.isEmpty())
        options.insert(QStringLiteral("restore_token"), restoreToken);
    const uint run = generation;
    auto* request = PortalRequest::start(castInterface, QStringLiteral("SelectSources"),
                                         {QVariant::fromValue(QDBusObjectPath(session))}, options,
                                         this, stepTimeoutMs);
    connect(request, &PortalRequest::finished, this, [this, run](uint code, const QVariantMap&) {
        if (run != generation)
            return;
        if (code != PortalRequest::Success)
            return fail(code, QStringLiteral("SelectSources"));
        startCast();
    });
}

void PortalScreenCast::startCast()
{
    const uint run = generation;
    // The desktop may ask the user here: no time limit.
    auto* request =
        PortalRequest::start(castInterface, QStringLiteral("Start"),
                             {QVariant::fromValue(QDBusObjectPath(session)), QString()}, {}, this);
    connect(request, &PortalRequest::finished, this,
            [this, run](uint code, const QVariantMap& results) {
                if (run != generation)
                    return;
                if (code != PortalRequest::Success)
                    return fail(code, QStringLiteral("Start"));
                chosen = firstStream(results.value(QStringLiteral("streams")));
                // The portal may give no token; restoreToken() then returns an empty string and
                // the caller keeps nothing new.
                token = results.value(QStringLiteral("restore_token")).toString();
                if (chosen.node == 0)
                    return fail(PortalRequest::Failed, QStringLiteral("Start (no stream)"));
                openRemote();
            });
}

// The descriptor comes in the direct reply of this call and not through a Request object, so a
// plain asynchronous call with a watcher stands in for PortalRequest here.
void PortalScreenCast::openRemote()
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, castInterface,
                                                       QStringLiteral("OpenPipeWireRemote"));
    call << QVariant::fromValue(QDBusObjectPath(session)) << QVariantMap();
    const uint run = generation;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, run](QDBusPendingCallWatcher* w) {
                // The watcher is freed before the generation check, so stale answers free theirs
                // too.
                w->deleteLater();
                if (run != generation)
                    return;
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
                if (reply.isError() || !reply.value().isValid())
                    return fail(PortalRequest::Failed, QStringLiteral("OpenPipeWireRemote"));
                // remote holds the descriptor until close() resets it; pipeWireFd() is valid only
                // for that time.
                remote = reply.value();
                emit ready();
            });
}

// Logs the step and code, closes the session, then emits exactly one failed() with a sentence for
// the user.
void PortalScreenCast::fail(uint code, const QString& step)
{
    qWarning("The ScreenCast portal's %s answered %u", qPrintable(step), code);
    close();
    // xdg-desktop-portal-wlr fails Start without a word when the compositor
    // offers its screen only in memory buffers and no GPU buffer (dmabuf)
    // format: so it is with software rendering, without a graphics card.
    if (code == PortalRequest::Failed && step == QLatin1String("Start") && Platform::isWlroots())
        return emit failed(QCoreApplication::translate(
            "PortalScreenCast",
            "The desktop could not start the screen recording: xdg-desktop-portal-wlr found no "
            "screen format it can share. It needs the compositor to draw with a graphics card "
            "(it cannot record a desktop drawn in software, as in a virtual machine without "
            "graphics acceleration)."));
    // Every other case gets the sentence failureText() picks for the code alone.
    emit failed(failureText(code));
}

void PortalScreenCast::close()
{
    // Raising generation first makes every step still waiting drop its answer; the remote
    // descriptor is released even when there is no session.
    ++generation;
    remote = QDBusUnixFileDescriptor();
    if (session.isEmpty())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, session, QStringLiteral("org.freedesktop.portal.Session"),
        QStringLiteral("Close"));
    // Session.Close is sent without waiting for a reply, and session is cleared so a second
    // close() sends nothing.
    QDBusConnection::sessionBus().send(call);
    session.clear();
}

// The setting holds sources and token as "sources:token". For example "1:abc" gives abc for
// sources 1 and an empty token for sources 2; section(1) takes everything after the first colon,
// so a token holding colons survives whole.
QString PortalScreenCast::keptToken(uint sources)
{
    // The answer for one kind of source does not hold for another.
    const QString stored = AppSettings::text(Keys::screenCastToken);
    if (stored.section(QLatin1Char(':'), 0, 0) != QString::number(sources))
        return {};
    return stored.section(QLatin1Char(':'), 1);
}

void PortalScreenCast::keepToken(uint sources, const QString& token)
{
    // An empty token stores an empty value, whose first section never equals a number, so
    // keptToken() then returns empty.
    AppSettings::setValue(Keys::screenCastToken,
                          token.isEmpty() ? QString()
                                          : QStringLiteral("%1:%2").arg(sources).arg(token));
}
