// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trayhostwatch.h"

#include "platform/platform.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QSystemTrayIcon>
#include <QTimer>

TrayHostWatch::TrayHostWatch(QObject* parent) : QObject(parent)
{
    // Starts from the toolkit's current answer, so presenceChanged reports only changes made after
    // construction.
    shown = QSystemTrayIcon::isSystemTrayAvailable();
    auto* watcher = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                            QDBusConnection::sessionBus(),
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    // The toolkit asks the bus in its own time: after this news, not before.
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this] { QTimer::singleShot(0, this, &TrayHostWatch::check); });
    // Polling is set up only for an X11 tray of the old kind; a StatusNotifierItem tray is
    // followed by the bus watcher alone.
    if (Platform::isX11() && !Platform::trayIsStatusNotifierItem()) {
        xembedCheck = new QTimer(this);
        xembedCheck->setInterval(xembedCheckMs);
        connect(xembedCheck, &QTimer::timeout, this, &TrayHostWatch::check);
        xembedCheck->start();
    }
}

void TrayHostWatch::check()
{
    const bool now = QSystemTrayIcon::isSystemTrayAvailable();
    // A timer tick or an owner change that leaves the answer as it was emits nothing, so listeners
    // see only real changes.
    if (now == shown)
        return;
    shown = now;
    emit presenceChanged(now);
}
