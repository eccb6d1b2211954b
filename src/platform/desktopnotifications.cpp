// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktopnotifications.h"

#include "core/settingsstore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
// Handed to the service as the notice's timeout in milliseconds, so ten seconds.
constexpr int expireMs = 10000;
} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent) {}

void DesktopNotifications::show(const QString& summary, const QString& body,
                                const QVector<Action>& actions)
{
    // The summary alone when the body is empty, otherwise both on two lines; this is what
    // unavailable() receives, here and when the bus call fails.
    const QString plain = body.isEmpty() ? summary : summary + QLatin1Char('\n') + body;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The setting is read on every call, so switching it takes effect with the next notice.
    if ((followsSetting && !SettingsStore::instance().isOn(Keys::desktopNotifications)) ||
        !bus.isConnected()) {
        emit unavailable(plain);
        return;
    }
    // The two signal subscriptions are made once, on the first notice that reaches the bus, and
    // are not undone.
    if (!listening) {
        bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                    SLOT(actionInvoked(uint, QString)));
        bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
                    SLOT(closed(uint, uint)));
        listening = true;
    }
    // The service takes actions as one flat list of key and label pairs: an action with key "open"
    // and label "Open" adds "open", "Open".
    QStringList keys;
    for (const Action& a : actions)
        keys << a.key << a.label;
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // The body is plain text: a file name or link never becomes markup.
    QString escaped = body.toHtmlEscaped();
    // A replaced id of 0 asks the service for a new notice instead of replacing an earlier one.
    call << QStringLiteral("Zorvane") << uint(0) << QStringLiteral("zorvane") << summary << escaped
         << keys << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("zorvane")}}
         << expireMs;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // The id in the reply keys the actions in pending; notices without buttons are not kept, so
    // openNotices() counts only those with actions.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, actions, plain] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            emit unavailable(plain);
            return;
        }
        if (!actions.isEmpty())
            pending.insert(reply.value(), actions);
    });
}

void DesktopNotifications::actionInvoked(uint id, const QString& key)
{
    // An id that is not in pending gives an empty list, so signals about other programs' notices
    // do nothing.
    for (const Action& a : pending.value(id))
        if (a.key == key && a.run)
            a.run();
}

void DesktopNotifications::closed(uint id, uint)
{
    // After this, an action signal with that id finds no buttons and runs nothing.
    pending.remove(id);
}
