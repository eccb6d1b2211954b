// SPDX-License-Identifier: GPL-3.0-or-later
// The composition root's wiring of Zorvane's own window: where no tray icon
// can be seen it opens at start, and it is one click away from the icon.
#include "app/appcomposition.h"

#include "app/homewindow.h"
#include "app/trayicon.h"
#include "app/windowcoordinator.h"
#include "capture/capturecontroller.h"
#include "core/appsettings.h"
#include "platform/trayhostwatch.h"

#include <QApplication>
#include <QTimer>

void AppComposition::connectHomeWindow()
{
    trayHosts = new TrayHostWatch(this);
    connect(trayIcon, &TrayIcon::windowRequested, this, [this] { showHomeWindow(); });
    // A tray that goes away leaves the window as the way in; one that comes
    // later takes the window's place the next time it is closed.
    connect(trayHosts, &TrayHostWatch::presenceChanged, this, [this](bool present) {
        if (!present)
            showHomeWindow();
    });
    // The window stays out of the pictures, those of the command line's
    // jobs too (where no tray is shown it is always open).
    connect(captureController, &CaptureController::captureStarted, coordinator,
            &WindowCoordinator::hideHomeWindowForGrab);
    connect(captureController, &CaptureController::jobStarted, coordinator,
            &WindowCoordinator::hideHomeWindowForGrab);
    // Back in front where the capture came to nothing; behind the editor
    // where it shows the picture.
    const auto inFront = [this] { coordinator->bringBackHomeWindow(true); };
    const auto behind = [this] { coordinator->bringBackHomeWindow(false); };
    connect(captureController, &CaptureController::captureCancelled, coordinator, inFront);
    connect(captureController, &CaptureController::captureFailed, coordinator, inFront);
    connect(captureController, &CaptureController::pictureCaptured, coordinator, behind);
    connect(captureController, &CaptureController::pictureAdded, coordinator, behind);
    // A job's picture goes where the command said; the keyboard stays
    // with whoever gave it.
    connect(captureController, &CaptureController::jobFinished, coordinator, behind);
    if (!trayHosts->present() || AppSettings::value(Keys::showWindowAtStart).toBool())
        QTimer::singleShot(0, this, [this] {
            // What the start asked for (a capture, a picture, a question)
            // keeps the keyboard: the window comes up behind it.
            // (The tray's own icon window, which the window manager never
            // sees, does not count.)
            bool otherShown = false;
            for (const QWidget* window : QApplication::topLevelWidgets())
                otherShown =
                    otherShown || (window->isVisible() &&
                                   !window->windowFlags().testFlag(Qt::BypassWindowManagerHint));
            showHomeWindow(!otherShown && !captureController->isSelecting());
        });
}

void AppComposition::showHomeWindow(bool toFront)
{
    if (!homeWindow) {
        homeWindow = new HomeWindow(trayIcon->systemTrayMenu(), trayIcon->showWindowEntry());
        connect(homeWindow, &HomeWindow::quitRequested, coordinator,
                &WindowCoordinator::requestQuit);
        coordinator->setHomeWindow(homeWindow);
    }
    if (toFront)
        homeWindow->present();
    else
        homeWindow->showBehind();
}
