// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktopsession.h"

#include <QImage>
#include <QRect>
#include <QList>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

class ScreenSource;

// The world of one scenario on the headless KWin session that wlrun made:
// the built zorvane started as a user starts it, its tray icon read and
// clicked over D-Bus (StatusNotifierItem + dbusmenu), keys and the pointer
// driven through KWin's fake input, the screen seen through the desktop
// portal and the clipboard read with wl-paste. What it starts is stopped by
// PID when it ends.
class WaylandSession : public DesktopSession {
public:
    // One entry of the tray's dbusmenu layout.
    struct MenuEntry {
        int id = 0;
        QString label; // without the access key mark
    };

    WaylandSession();
    ~WaylandSession();

    // --- the application
    // Settings with every endpoint at a closed loopback port.
    void writeSettings();
    // Starts zorvane and waits until its tray item is registered.
    bool startApp(const QStringList& args = {});
    QProcess& app() { return appProcess; }

    // --- the tray item
    // The labels of the tray menu's entries, "&" marks removed.
    QStringList trayMenu() const;
    // Clicks the menu entry whose label (without "&") is label.
    bool chooseFromTrayMenu(const QString& label) const;
    // A left click on the icon.
    bool activateTray() const;

    // --- input (evdev codes; see zorvane-fakeinput)
    bool input(const QStringList& steps) const;
    // Press at from, several moves with short pauses, release at to.
    bool drag(const QPoint& from, const QPoint& to, int steps = 8) const;

    // --- the desktop's screen-share dialog (ScreenCast portal)
    // Waits for the dialog to come up over before (a screenshot without it)
    // and takes its first choice.
    bool approveShareDialog(const QImage& before) const;

    // --- what the user sees and gets
    // The whole screen through the Screenshot portal; null on failure.
    static QImage screenshot();
    // What source gives for part of the desktop (all of it for a null
    // part), as plain pixels; null on failure.
    static QImage grabWith(ScreenSource& source, const QRect& part = QRect());
    // Waits until the screen no longer looks like before (compared by
    // portal screenshots).
    static bool waitForScreenChange(const QImage& before, int timeoutMs = 30000);
    // The clipboard's MIME types and its content of one type.
    static QStringList clipboardTypes();
    static QByteArray clipboardData(const QString& type);
    // The body of the last desktop notification (the tray's notices).
    static QString lastNotice();
    // How many notifications have come (one like the last counts too).
    static uint noticeCount();
    // Whether a window titled title is open, as KWin's window list says.
    static bool hasWindow(const QString& title);
    static bool waitForWindow(const QString& title, int timeoutMs = 30000);
    static bool waitForWindowGone(const QString& title, int timeoutMs = 30000);

private:
    QList<MenuEntry> trayMenuEntries() const;
    QString trayService() const;
    QString trayMenuPath() const;
    QProcess appProcess;
};
