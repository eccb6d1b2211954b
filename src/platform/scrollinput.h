// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

// Turns the mouse wheel over a window of another program, as if the user
// did: where the window system lets a program do so (X11 with the XTest
// extension).
class ScrollInput {
public:
    virtual ~ScrollInput() = default;
    virtual bool canScroll() const { return false; }
    // Puts the pointer at `at` (desktop coordinates) and turns the wheel
    // down by clicks notches.
    virtual bool scrollDown(const QPoint& at, int clicks)
    {
        Q_UNUSED(at)
        Q_UNUSED(clicks)
        return false;
    }
    // Puts the pointer at `at` without a click.
    virtual void movePointer(const QPoint& at) { Q_UNUSED(at) }
};
