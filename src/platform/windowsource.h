// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QVector>

// The top-level windows on the desktop as the window manager shows them.
class WindowSource {
public:
    struct Window {
        // The window with the frame the window manager draws around it, in
        // desktop coordinates; the client area alone where there is none.
        QRect frame;
        // The application's own area of the window.
        QRect client;
        QString title;
        bool isNull() const { return frame.isEmpty(); }
    };

    virtual ~WindowSource() = default;
    // Whether the window system tells clients about other windows at all
    // (a Wayland compositor does not): without it no single window can be
    // captured.
    virtual bool listsWindows() const { return true; }
    // The windows shown now, the topmost first.
    virtual QVector<Window> windows() = 0;
    // The window that has the focus; null when none.
    virtual Window active() = 0;
};
