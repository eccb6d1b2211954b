// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class DesktopNotifications;
class TrayIcon;

// What the program tells the user outside its windows: a link copied, a
// picture saved, a hotkey refused, the first start's hint. Through the
// desktop's notifications with buttons where the user chose them and a
// service runs; the tray's balloon otherwise.
class DesktopNotices : public QObject {
    Q_OBJECT
public:
    DesktopNotices(TrayIcon* tray, QObject* parent = nullptr);

    DesktopNotifications* service() const { return notifications; }

public slots:
    void linkCopied(const QString& link);
    void saved(const QString& path);
    // A picture saved without a dialog: always told, with the file's name
    // (the tray's balloon where the desktop's notifications are not used).
    void quickSaved(const QString& path);
    // A save without a dialog that failed.
    void saveFailed(const QString& reason);
    void say(const QString& text);
    // A grab the desktop refused (its portal said no): a tray notice, or a
    // message box where there is no tray to show one.
    void captureFailed(const QString& reason);
    // The editor's unsaved picture went to the history for a new one.
    void workKept();
    // How to capture, for a new installation's first start: with the
    // region and full-screen keys that work (regionWorks, fullScreenWorks),
    // followed by refused, what is said of the keys other programs hold.
    // trayShown: the desktop shows a tray icon; without one Zorvane's own
    // window is where captures start.
    void firstStartHint(bool regionWorks, bool fullScreenWorks, const QString& refused,
                        bool trayShown = QSystemTrayIcon::isSystemTrayAvailable());

private:
    DesktopNotifications* notifications;
    // The first start's hint, made when it is given.
    DesktopNotifications* firstStart = nullptr;
    TrayIcon* tray;
};
