// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include "platform/edgewindowsframe.h"
#include "platform/kwinscreensource.h"
#include "platform/nullcursorsource.h"
#include "platform/nullhotkeybackend.h"
#include "platform/nullscreensource.h"
#include "platform/nullwindowsource.h"
#include "platform/overlayareaframe.h"
#include "platform/portalhotkeybackend.h"
#include "platform/portalscreensource.h"
#include "platform/scrollinput.h"
#include "platform/waylandsurface.h"
#include "platform/x11cursorsource.h"
#include "platform/x11hotkeybackend.h"
#include "platform/x11screensource.h"
#include "platform/x11scrollinput.h"
#include "platform/x11windowblitter.h"
#include "platform/x11windowsource.h"

#include <QStringList>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QX11Info>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace {

struct Backends {
    std::unique_ptr<HotkeyBackend> hotkeys;
    std::unique_ptr<CursorSource> cursor;
    std::unique_ptr<ScreenSource> screen;
    std::unique_ptr<WindowSource> windows;
    std::unique_ptr<ScrollInput> scroll;
};

Backends& chosen()
{
    static Backends backends;
    return backends;
}

} // namespace

bool Platform::isX11()
{
    return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb") &&
           QX11Info::isPlatformX11() && QX11Info::connection();
}

bool Platform::isWayland()
{
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool Platform::isWlroots()
{
    const QStringList names = qEnvironmentVariable("XDG_CURRENT_DESKTOP")
                                  .toLower()
                                  .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const char* name : {"sway", "wlroots", "hyprland", "river", "wayfire"})
        if (names.contains(QLatin1String(name)))
            return true;
    return false;
}

void Platform::choose()
{
    Backends& b = chosen();
    if (b.hotkeys)
        return;
    if (isX11()) {
        b.hotkeys = std::make_unique<X11HotkeyBackend>();
        b.cursor = std::make_unique<X11CursorSource>();
        b.screen = std::make_unique<X11ScreenSource>();
        b.windows = std::make_unique<X11WindowSource>(QX11Info::connection());
        b.scroll = std::make_unique<X11ScrollInput>(QX11Info::display());
    } else if (isWayland()) {
        // Without the portal's shortcuts the desktop's own key settings
        // start `zorvane --capture-region`.
        if (PortalHotkeyBackend::available())
            b.hotkeys = std::make_unique<PortalHotkeyBackend>();
        else
            b.hotkeys = std::make_unique<UnboundHotkeyBackend>();
        b.cursor = std::make_unique<NullCursorSource>();
        // KWin hands its pixels over directly where it allows it.
        if (KWinScreenSource::available())
            b.screen = std::make_unique<KWinScreenSource>();
        else
            b.screen = std::make_unique<PortalScreenSource>();
        // Windows are not for clients to list on Wayland.
        b.windows = std::make_unique<NullWindowSource>();
    } else {
        b.hotkeys = std::make_unique<NullHotkeyBackend>();
        b.cursor = std::make_unique<NullCursorSource>();
        b.screen = std::make_unique<NullScreenSource>();
        b.windows = std::make_unique<NullWindowSource>();
    }
}

HotkeyBackend* Platform::hotkeys()
{
    choose();
    return chosen().hotkeys.get();
}

CursorSource* Platform::cursor()
{
    choose();
    return chosen().cursor.get();
}

ScreenSource* Platform::screen()
{
    choose();
    return chosen().screen.get();
}

WindowSource* Platform::windows()
{
    choose();
    return chosen().windows.get();
}

ScrollInput* Platform::scrollInput()
{
    choose();
    Backends& b = chosen();
    if (!b.scroll)
        b.scroll = std::make_unique<ScrollInput>();
    return b.scroll.get();
}

std::unique_ptr<WindowBlitter> Platform::windowBlitter(unsigned long long window, int width)
{
    if (!isX11())
        return nullptr;
    return X11WindowBlitter::open(QX11Info::connection(), xcb_window_t(window), width);
}

void Platform::showCovering(QWidget* window)
{
    if (isWayland()) {
        // Wayland clients cannot place their windows: the compositor puts a
        // full-screen one on the screen it is given.
        window->winId();
        if (QScreen* screen = QGuiApplication::screenAt(window->geometry().center()))
            window->windowHandle()->setScreen(screen);
        window->showFullScreen();
    } else {
        window->show();
    }
    window->activateWindow();
    window->raise();
}

std::unique_ptr<AreaFrame> Platform::areaFrame(const QList<QWidget*>& edges)
{
    // Windows a Wayland client shows land where the compositor likes: the
    // edge windows would not be beside the rectangle.
    if (isWayland())
        return std::make_unique<OverlayAreaFrame>();
    return std::make_unique<EdgeWindowsFrame>(edges);
}

void Platform::keepPlaced(QWidget* window)
{
    // X11 windows are where their geometry says already.
    if (isWayland() && window->isVisible())
        WaylandSurface::place(window->windowHandle(), window->pos());
}

void Platform::waitUntilWithdrawn(QWidget* window, int timeoutMs)
{
    // A hidden window's surface goes with a request that may still sit in
    // the connection's buffer while the screenshot is asked for over
    // D-Bus, and GNOME's portal then sees it.
    if (isWayland()) {
        WaylandSurface::syncWithCompositor();
        return;
    }
    if (!isX11() || !window->internalWinId() || !QX11Info::connection())
        return;
    // A reparenting window manager hands a withdrawn window back to the root
    // once it has unmapped the frame around it; without one the window sat
    // on the root all along.
    xcb_connection_t* c = QX11Info::connection();
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr), &free);
        if (!tree || tree->parent == tree->root || waited.elapsed() >= timeoutMs)
            return;
        QThread::msleep(5);
    }
}

bool Platform::trayIsStatusNotifierItem()
{
    // The toolkit decides once, when the first tray icon is made.
    static const bool sni = [] {
        const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface() ||
            !bus.interface()->isServiceRegistered(watcher).value())
            return false;
        QDBusInterface iface(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
        return iface.property("IsStatusNotifierHostRegistered").toBool();
    }();
    return sni;
}
