// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CursorSource;
class HotkeyBackend;
class ScreenSource;

// Picks the window-system implementations once per process: the X11 ones on
// an X display, the null ones elsewhere (offscreen, Wayland).
class Platform {
public:
    static HotkeyBackend* hotkeys();
    static CursorSource* cursor();
    static ScreenSource* screen();
    static bool isX11();
};
