// SPDX-License-Identifier: GPL-3.0-or-later
// The composition root's wiring of Zorvane's own window: where no tray icon
// can be seen it opens at start, and it is one click away from the icon.
#include "app/appcomposition.h"

#include "app/homewindow.h"
#include "app/trayicon.h"
#include "app/windowcoordinator.h"
#include "core/appsettings.h"
#include "platform/trayhostwatch.h"

#include <QTimer>

void AppComposition::connectHomeWindow()
{
    trayHosts = new TrayHostWatch(this);
    connect(trayIcon, &TrayIcon::windowRequested, this, &AppComposition::showHomeWindow);
    // A tray that goes away leaves the window as the way in; one that comes
    // later takes the window's place the next time it is closed.
    connect(trayHosts, &TrayHostWatch::presenceChanged, this, [this](bool present) {
        if (homeWindow)
            homeWindow->setTrayShown(present);
        if (!present)
            showHomeWindow();
    });
    if (!trayHosts->present() || AppSettings::value(Keys::showWindowAtStart).toBool())
        QTimer::singleShot(0, this, &AppComposition::showHomeWindow);
}

void AppComposition::showHomeWindow()
{
    if (!homeWindow) {
        homeWindow = new HomeWindow(trayIcon->systemTrayMenu(), trayIcon->showWindowEntry());
        connect(homeWindow, &HomeWindow::quitRequested, coordinator,
                &WindowCoordinator::requestQuit);
    }
    homeWindow->setTrayShown(trayHosts->present());
    homeWindow->present();
}
