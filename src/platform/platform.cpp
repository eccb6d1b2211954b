// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

#include "nullcursorsource.h"
#include "nullhotkeybackend.h"
#include "nullscreensource.h"
#include "x11cursorsource.h"
#include "x11hotkeybackend.h"
#include "x11screensource.h"

#include <QGuiApplication>
#include <QX11Info>
#include <memory>

bool Platform::isX11()
{
    return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb") &&
           QX11Info::isPlatformX11() && QX11Info::connection();
}

HotkeyBackend* Platform::hotkeys()
{
    static std::unique_ptr<HotkeyBackend> backend;
    if (!backend) {
        if (isX11())
            backend = std::make_unique<X11HotkeyBackend>();
        else
            backend = std::make_unique<NullHotkeyBackend>();
    }
    return backend.get();
}

CursorSource* Platform::cursor()
{
    static std::unique_ptr<CursorSource> source;
    if (!source) {
        if (isX11())
            source = std::make_unique<X11CursorSource>();
        else
            source = std::make_unique<NullCursorSource>();
    }
    return source.get();
}

ScreenSource* Platform::screen()
{
    static std::unique_ptr<ScreenSource> source;
    if (!source) {
        if (isX11())
            source = std::make_unique<X11ScreenSource>();
        else
            source = std::make_unique<NullScreenSource>();
    }
    return source.get();
}
