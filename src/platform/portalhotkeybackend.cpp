// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/portalhotkeybackend.h"

#include "platform/portalrequest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QKeySequence>
#include <QTimer>

namespace {

// Service, path and interface shared by the availability check, the Activated subscription and
// every request.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One entry of the portal's a(sa{sv}) shortcut lists.
struct PortalShortcut {
    // The name from shortcutId; properties carry the description and proposed trigger.
    QString id;
    QVariantMap properties;
};

} // namespace

// Declared at global scope, as the macro requires, so QVariant and the D-Bus type system accept
// the struct.
Q_DECLARE_METATYPE(PortalShortcut)

namespace {

// Writes one entry as the (sa{sv}) structure; the reading operator below must keep the same field
// order.
QDBusArgument& operator<<(QDBusArgument& arg, const PortalShortcut& shortcut)
{
    arg.beginStructure();
    arg << shortcut.id << shortcut.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalShortcut& shortcut)
{
    arg.beginStructure();
    arg >> shortcut.id >> shortcut.properties;
    arg.endStructure();
    return arg;
}

} // namespace

PortalHotkeyBackend::PortalHotkeyBackend()
{
    // Registered before any list is put into a QVariant for D-Bus, which bind does later.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // Activated is received from any session here; activated filters by the session this object
    // made.
    QDBusConnection::sessionBus().connect(
        portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
        SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

// A synchronous Get of the interface's version property: any reply counts, an error reply (no
// portal, or a portal without GlobalShortcuts) does not.
bool PortalHotkeyBackend::available()
{
    QDBusInterface properties(portalService, portalPath,
                              QStringLiteral("org.freedesktop.DBus.Properties"));
    const QDBusMessage reply =
        properties.call(QStringLiteral("Get"), shortcutsInterface, QStringLiteral("version"));
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString PortalHotkeyBackend::shortcutId(quint32 key, quint32 mods)
{
    // Lowercase hex without prefix: key 0x41 with Ctrl (0x04000000) gives "zorvane-41-4000000",
    // the same for the same combination on every start.
    return QStringLiteral("zorvane-%1-%2").arg(key, 0, 16).arg(mods, 0, 16);
}

QString PortalHotkeyBackend::trigger(quint32 key, quint32 mods)
{
    // Modifiers come in a fixed order, so Shift+Meta with key 0x41 gives "SHIFT+LOGO+A".
    QString text;
    if (mods & Qt::ControlModifier)
        text += QStringLiteral("CTRL+");
    if (mods & Qt::AltModifier)
        text += QStringLiteral("ALT+");
    if (mods & Qt::ShiftModifier)
        text += QStringLiteral("SHIFT+");
    if (mods & Qt::MetaModifier)
        text += QStringLiteral("LOGO+");
    return text + QKeySequence(int(key)).toString(QKeySequence::PortableText);
}

bool PortalHotkeyBackend::grab(quint32 nativeKey, quint32 nativeMods)
{
    // nativeKeycode maps keys that are not positive to 0, so such a key is refused here; success
    // is reported before the portal has answered.
    if (!nativeKey)
        return false;
    held.insert({nativeKey, nativeMods});
    scheduleBind();
    return true;
}

bool PortalHotkeyBackend::ungrab(quint32 nativeKey, quint32 nativeMods)
{
    // Only a held combination can be released; the rest are sent again without it.
    if (!held.remove({nativeKey, nativeMods}))
        return false;
    scheduleBind();
    return true;
}

void PortalHotkeyBackend::scheduleBind()
{
    // The grabs of one apply() go to the portal as one list.
    if (bindScheduled)
        return;
    // Grabs made in one pass of the event loop set the flag once, so three grabs in a row lead to
    // one bind.
    bindScheduled = true;
    QTimer::singleShot(0, this, [this] {
        bindScheduled = false;
        bind();
    });
}

void PortalHotkeyBackend::bind()
{
    QList<PortalShortcut> shortcuts;
    // The whole held set is sent each time, never a difference, so the portal's list matches held.
    for (const Combination& c : qAsConst(held)) {
        const QString keys = trigger(c.first, c.second);
        shortcuts.append({shortcutId(c.first, c.second),
                          {{QStringLiteral("description"), QStringLiteral("Zorvane: ") + keys},
                           {QStringLiteral("preferred_trigger"), keys}}});
    }
    const QVariant list = QVariant::fromValue(shortcuts);
    if (session.isEmpty()) {
        // Its finished handler calls bind again, which sends whatever is held by then.
        if (sessionRequested)
            return; // bound with the held list once the session is there
        sessionRequested = true;
        auto* request = PortalRequest::start(
            shortcutsInterface, QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), QStringLiteral("zorvane")},
             {QStringLiteral("shortcuts"), list}},
            this);
        connect(request, &PortalRequest::finished, this,
                [this](uint code, const QVariantMap& results) {
                    // Cleared first so that after a failure the next grab or ungrab asks for a
                    // session again.
                    sessionRequested = false;
                    if (code != PortalRequest::Success)
                        return;
                    // An empty handle leaves the backend without a session, and the next bind asks
                    // again.
                    session = results.value(QStringLiteral("session_handle")).toString();
                    if (!session.isEmpty())
                        bind();
                });
        return;
    }
    // The trailing empty string is the parent window; the answer is not watched, and the request
    // object is parented to this backend.
    PortalRequest::start(shortcutsInterface, QStringLiteral("BindShortcuts"),
                         {QVariant::fromValue(QDBusObjectPath(session)), list, QString()}, {},
                         this);
}

void PortalHotkeyBackend::activated(const QDBusObjectPath& sessionPath, const QString& id,
                                    qulonglong timestamp, const QVariantMap& options)
{
    Q_UNUSED(timestamp)
    Q_UNUSED(options)
    if (sessionPath.path() != session || !pressed)
        return;
    // An id whose combination is no longer held matches nothing and is ignored.
    for (const Combination& c : qAsConst(held)) {
        if (shortcutId(c.first, c.second) == id) {
            pressed(c.first, c.second);
            return;
        }
    }
}
