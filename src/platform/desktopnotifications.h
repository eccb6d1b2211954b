// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

// Notices through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), with buttons where
// the service shows them. With the "desktop_notifications" setting off, or
// where no service answers, the notice goes to unavailable() instead, for
// the tray's balloon.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    struct Action {
        QString key;   // what the service reports back
        QString label; // the button's text
        std::function<void()> run;
    };

    explicit DesktopNotifications(QObject* parent = nullptr);

    void show(const QString& summary, const QString& body, const QVector<Action>& actions = {});
    // Notices that go to the desktop's service whatever the setting says
    // (where no tray could show them instead).
    void setFollowsSetting(bool follows) { followsSetting = follows; }
    // Notices shown and not yet closed (their buttons still work).
    int openNotices() const { return pending.size(); }

signals:
    void unavailable(const QString& text);

private slots:
    void actionInvoked(uint id, const QString& key);
    void closed(uint id, uint reason);

private:
    bool listening = false;
    bool followsSetting = true;
    QHash<uint, QVector<Action>> pending;
};
