// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/waylandsurface.h"

#ifdef ZORVANE_HAVE_PLASMA_SHELL

#include "plasma-shell-client-protocol.h"

#include <QGuiApplication>
#include <QHash>
#include <QPair>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace {

struct Globals {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_compositor* compositor = nullptr;
    org_kde_plasma_shell* shell = nullptr;
    uint32_t version = 0;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version)
{
    auto* s = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        s->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 1));
        return;
    }
    if (std::strcmp(interface, org_kde_plasma_shell_interface.name) != 0)
        return;
    s->version = std::min<uint32_t>(version, 6);
    s->shell = static_cast<org_kde_plasma_shell*>(
        wl_registry_bind(registry, name, &org_kde_plasma_shell_interface, s->version));
}

void removed(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {announced, removed};

// Bound once, on an event queue of its own so that the toolkit's queue and
// its reading thread are not disturbed.
Globals& globals()
{
    static Globals bound = [] {
        Globals s;
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        if (!native || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return s;
        s.display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
        if (!s.display)
            return s;
        s.queue = wl_display_create_queue(s.display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(s.display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), s.queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(registry, &registryListener, &s);
        wl_display_roundtrip_queue(s.display, s.queue);
        wl_registry_destroy(registry);
        return s;
    }();
    return bound;
}

wl_surface* surfaceOf(QWindow* window)
{
    if (!window)
        return nullptr;
    return static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
}

} // namespace

bool WaylandSurface::makeOnScreenDisplay(QWindow* window, const QPoint& position)
{
    Globals& s = globals();
    wl_surface* surface = s.shell ? surfaceOf(window) : nullptr;
    if (!surface)
        return false;
    org_kde_plasma_surface* plasma = org_kde_plasma_shell_get_surface(s.shell, surface);
    org_kde_plasma_surface_set_role(plasma, ORG_KDE_PLASMA_SURFACE_ROLE_ONSCREENDISPLAY);
    org_kde_plasma_surface_set_position(plasma, position.x(), position.y());
    if (s.version >= 2)
        org_kde_plasma_surface_set_skip_taskbar(plasma, 1);
    if (s.version >= 5)
        org_kde_plasma_surface_set_skip_switcher(plasma, 1);
    // The role lasts as long as the object: it goes with the window's surface.
    QObject::connect(window, &QObject::destroyed,
                     [plasma] { org_kde_plasma_surface_destroy(plasma); });
    wl_display_flush(s.display);
    return true;
}

bool WaylandSurface::place(QWindow* window, const QPoint& position)
{
    Globals& s = globals();
    wl_surface* surface = s.shell ? surfaceOf(window) : nullptr;
    if (!surface)
        return false;
    // One extension object per surface the window has had (the toolkit
    // makes a new surface when a hidden window is shown again).
    static QHash<QWindow*, QPair<wl_surface*, org_kde_plasma_surface*>> placed;
    auto it = placed.find(window);
    if (it != placed.end() && it->first != surface) {
        org_kde_plasma_surface_destroy(it->second);
        placed.erase(it);
        it = placed.end();
    }
    if (it == placed.end()) {
        it = placed.insert(window, {surface, org_kde_plasma_shell_get_surface(s.shell, surface)});
        QObject::connect(window, &QObject::destroyed, [window] {
            const auto gone = placed.take(window);
            if (gone.second)
                org_kde_plasma_surface_destroy(gone.second);
        });
    }
    org_kde_plasma_surface_set_position(it->second, position.x(), position.y());
    wl_display_flush(s.display);
    return true;
}

bool WaylandSurface::passInputThrough(QWindow* window)
{
    Globals& s = globals();
    wl_surface* surface = s.compositor ? surfaceOf(window) : nullptr;
    if (!surface)
        return false;
    // Applied with the surface's next commit (its next frame).
    wl_region* none = wl_compositor_create_region(s.compositor);
    wl_surface_set_input_region(surface, none);
    wl_region_destroy(none);
    wl_display_flush(s.display);
    return true;
}

bool WaylandSurface::syncWithCompositor()
{
    Globals& s = globals();
    if (!s.display)
        return false;
    // Every request made so far goes out before the sync's own, and the
    // compositor answers in order: the answer means it has handled them.
    // On the private queue, so the toolkit's reading thread is untouched.
    return wl_display_roundtrip_queue(s.display, s.queue) >= 0;
}

#else

bool WaylandSurface::syncWithCompositor()
{
    return false;
}

bool WaylandSurface::makeOnScreenDisplay(QWindow*, const QPoint&)
{
    return false;
}

bool WaylandSurface::place(QWindow*, const QPoint&)
{
    return false;
}

bool WaylandSurface::passInputThrough(QWindow*)
{
    return false;
}

#endif
