// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowsource.h"

#include <xcb/xcb.h>

// The windows of an X display: the window manager's stacking list
// (_NET_CLIENT_LIST_STACKING) with each frame from _NET_FRAME_EXTENTS, or
// the root window's mapped children where no window manager keeps the list.
class X11WindowSource : public WindowSource {
public:
    explicit X11WindowSource(xcb_connection_t* connection);
    QVector<Window> windows() override;
    Window active() override;

private:
    xcb_atom_t atom(const char* name);
    QVector<xcb_window_t> windowList(xcb_atom_t property);
    Window describe(xcb_window_t window);
    QString title(xcb_window_t window);

    xcb_connection_t* connection;
    xcb_window_t root = 0;
};
