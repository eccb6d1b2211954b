// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/homewindowhost.h"

#include "app/homewindow.h"
#include "app/trayicon.h"
#include "app/windowcoordinator.h"
#include "capture/capturecontroller.h"
#include "core/appsettings.h"
#include "platform/trayhostwatch.h"

#include <QApplication>
#include <QTimer>

HomeWindowHost::HomeWindowHost(TrayIcon* tray, WindowCoordinator* coordinator,
                               CaptureController* capture, QObject* parent)
    : QObject(parent), tray(tray), coordinator(coordinator), capture(capture),
      trayHosts(new TrayHostWatch(this))
{
    connect(tray, &TrayIcon::windowRequested, this, [this] { show(); });
    // A tray that goes away leaves the window as the way in; one that comes
    // later takes the window's place the next time it is closed.
    connect(trayHosts, &TrayHostWatch::presenceChanged, this, [this](bool present) {
        if (!present)
            show();
    });
    // The window stays out of the pictures, those of the command line's
    // jobs too (where no tray is shown it is always open).
    connect(capture, &CaptureController::captureStarted, coordinator,
            &WindowCoordinator::hideHomeWindowForGrab);
    connect(capture, &CaptureController::jobStarted, coordinator,
            &WindowCoordinator::hideHomeWindowForGrab);
    // Back in front where the capture came to nothing; behind the editor
    // where it shows the picture.
    const auto inFront = [coordinator] { coordinator->bringBackHomeWindow(true); };
    const auto behind = [coordinator] { coordinator->bringBackHomeWindow(false); };
    connect(capture, &CaptureController::captureCancelled, coordinator, inFront);
    connect(capture, &CaptureController::captureFailed, coordinator, inFront);
    connect(capture, &CaptureController::pictureCaptured, coordinator, behind);
    connect(capture, &CaptureController::pictureAdded, coordinator, behind);
    // A job's picture goes where the command said; the keyboard stays
    // with whoever gave it.
    connect(capture, &CaptureController::jobFinished, coordinator, behind);
    if (!trayHosts->present() || AppSettings::value(Keys::showWindowAtStart).toBool())
        QTimer::singleShot(0, this, [this] {
            // What the start asked for (a capture, a picture, a question)
            // keeps the keyboard: the window comes up behind it.
            // (The tray's own icon window, which the window manager never
            // sees, does not count.)
            bool otherShown = false;
            for (const QWidget* shown : QApplication::topLevelWidgets())
                otherShown = otherShown || (shown->isVisible() && !shown->windowFlags().testFlag(
                                                                      Qt::BypassWindowManagerHint));
            show(!otherShown && !this->capture->isSelecting());
        });
}

HomeWindowHost::~HomeWindowHost()
{
    delete window;
}

void HomeWindowHost::show(bool toFront)
{
    if (!window) {
        window = new HomeWindow(tray->systemTrayMenu(), tray->showWindowEntry());
        connect(window, &HomeWindow::quitRequested, coordinator, &WindowCoordinator::requestQuit);
        coordinator->setHomeWindow(window);
    }
    if (toFront)
        window->present();
    else
        window->showBehind();
}
