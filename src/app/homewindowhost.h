// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class CaptureController;
class HomeWindow;
class TrayHostWatch;
class TrayIcon;
class WindowCoordinator;

// Zorvane's own window: built on first use, it opens at start where no tray
// icon can be seen (or when the settings say so), is one click away from
// the icon, and keeps out of the pictures.
class HomeWindowHost : public QObject {
    Q_OBJECT
public:
    HomeWindowHost(TrayIcon* tray, WindowCoordinator* coordinator, CaptureController* capture,
                   QObject* parent = nullptr);
    ~HomeWindowHost() override;

    // In front with the keyboard, or else behind the windows shown.
    void show(bool toFront = true);

private:
    TrayIcon* tray;
    WindowCoordinator* coordinator;
    CaptureController* capture;
    TrayHostWatch* trayHosts;
    QPointer<HomeWindow> window;
};
