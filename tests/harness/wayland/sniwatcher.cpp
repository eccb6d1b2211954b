// SPDX-License-Identifier: GPL-3.0-or-later
// A tray host in its smallest form for the Wayland test session: it owns
// org.kde.StatusNotifierWatcher on the session bus and says a host is
// there, so that the toolkit shows tray icons as StatusNotifierItems. The
// items that register are listed in RegisteredStatusNotifierItems for the
// tests to read their menus. As a desktop's tray host does, it also owns
// org.freedesktop.Notifications (the tray's balloons go there; the bus would
// otherwise start a stand-in that waits a minute for a desktop shell) and
// keeps the last one in LastNotification. Prints "ready" once both names
// are owned. With --notifications-only it is just the notification daemon
// (where the desktop has a tray host of its own: sway's bar).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

class Watcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    QStringList registeredItems() const { return items; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service)
    {
        // An item names its bus name (path /StatusNotifierItem) or a path
        // on the caller's connection.
        const QString item = service.startsWith(QLatin1Char('/'))
                                 ? message().service() + service
                                 : service + QStringLiteral("/StatusNotifierItem");
        if (!items.contains(item))
            items.append(item);
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    QStringList items;
};

class Notifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(QStringList LastNotification READ lastNotification)
    // How many notifications came, so that one like the last is seen too.
    Q_PROPERTY(uint NotificationCount READ notificationCount)
public:
    QStringList lastNotification() const { return last; }
    uint notificationCount() const { return lastId; }

public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout)
    {
        Q_UNUSED(replaces)
        Q_UNUSED(icon)
        Q_UNUSED(actions)
        Q_UNUSED(hints)
        Q_UNUSED(timeout)
        last = QStringList{app, summary, body};
        return ++lastId;
    }
    void CloseNotification(uint) {}
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    QString GetServerInformation(QString& vendor, QString& version, QString& protocolVersion)
    {
        vendor = QStringLiteral("Zorvane tests");
        version = QStringLiteral("1");
        protocolVersion = QStringLiteral("1.2");
        return QStringLiteral("zorvane-sniwatcher");
    }

signals:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString& action);

private:
    QStringList last;
    uint lastId = 0;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const bool tray = !app.arguments().contains(QStringLiteral("--notifications-only"));
    Watcher watcher;
    Notifications notifications;
    if ((tray && (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                      QDBusConnection::ExportAllContents) ||
                  !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")))) ||
        !bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                            QDBusConnection::ExportAllContents) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "zorvane-sniwatcher: could not take the watcher's names\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "sniwatcher.moc"
