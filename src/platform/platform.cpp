// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include "platform/nullcursorsource.h"
#include "platform/nullhotkeybackend.h"
#include "platform/nullscreensource.h"
#include "platform/nullwindowsource.h"
#include "platform/x11cursorsource.h"
#include "platform/x11hotkeybackend.h"
#include "platform/x11screensource.h"
#include "platform/x11windowblitter.h"
#include "platform/x11windowsource.h"

#include <QGuiApplication>
#include <QX11Info>
#include <memory>

namespace {

struct Backends {
    std::unique_ptr<HotkeyBackend> hotkeys;
    std::unique_ptr<CursorSource> cursor;
    std::unique_ptr<ScreenSource> screen;
    std::unique_ptr<WindowSource> windows;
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

std::unique_ptr<WindowBlitter> Platform::windowBlitter(unsigned long long window, int width)
{
    if (!isX11())
        return nullptr;
    return X11WindowBlitter::open(QX11Info::connection(), xcb_window_t(window), width);
}
