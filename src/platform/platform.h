// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <memory>

class AreaFrame;
class CursorSource;
class HotkeyBackend;
class QWidget;
class ScreenSource;
class ScrollInput;
class WindowBlitter;
class WindowSource;

// The window-system implementations of the process: the X11 ones on an X
// display, the desktop portal's on Wayland, the null ones elsewhere
// (offscreen). choose() makes the one choice for all of them; the program
// makes it at start-up, and a reader that comes first (a test without the
// program's start-up) makes it then.
class Platform {
public:
    static void choose();
    static HotkeyBackend* hotkeys();
    static CursorSource* cursor();
    static ScreenSource* screen();
    static WindowSource* windows();
    // The wheel over other programs' windows; one that cannot scroll where
    // the window system does not let programs do so.
    static ScrollInput* scrollInput();
    static bool isX11();
    static bool isWayland();
    // Whether the desktop is sway or another wlroots compositor (as
    // XDG_CURRENT_DESKTOP names it).
    static bool isWlroots();
    // Whether pointer events tell where the pointer is on the desktop; a
    // Wayland compositor tells only where it is on the window.
    static bool knowsGlobalPointer() { return !isWayland(); }
    // Draws into the native window (winId) of a top-level up to width
    // pixels wide; null where the window system offers no such access.
    static std::unique_ptr<WindowBlitter> windowBlitter(unsigned long long window, int width);
    // Shows a frameless window that was given the geometry of the screen
    // (or desktop) it covers, in front of everything and with the keyboard:
    // placed by its geometry where the window system lets clients place
    // windows, full screen on the screen under its centre where it does not.
    static void showCovering(QWidget* window);
    // Keeps a shown top-level where its geometry says, on a window system
    // that does not do so by itself (Wayland, where KWin lets a window
    // choose its place through its shell extension; elsewhere there the
    // compositor decides).
    static void keepPlaced(QWidget* window);
    // After hiding a top-level: waits (up to timeoutMs) until the window
    // manager has taken its frame off the screen too, where a reparenting
    // one decorates it (X11). A grab of the screen then holds no trace of
    // it, however busy the window manager is. On Wayland: until the
    // compositor has handled the hiding.
    static void waitUntilWithdrawn(QWidget* window, int timeoutMs);
    // The outline of the video recorder's rectangle: its edge windows
    // (placed by the recorder) where clients place windows, else see-through
    // full-screen windows that draw it.
    static std::unique_ptr<AreaFrame> areaFrame(const QList<QWidget*>& edges);
    // Whether the toolkit shows the tray icon as a StatusNotifierItem (a
    // watcher with a host on the session bus, as the toolkit asks): such an
    // icon has no place on the screen that the program could know.
    static bool trayIsStatusNotifierItem();
};
