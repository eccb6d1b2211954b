// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/scrollinput.h"

typedef struct _XDisplay Display;

// The wheel through the XTest extension: the X server treats the events as
// the user's own, so every toolkit scrolls as it does for a real wheel.
class X11ScrollInput : public ScrollInput {
public:
    explicit X11ScrollInput(Display* display);
    bool canScroll() const override { return available; }
    bool scrollDown(const QPoint& at, int clicks) override;
    void movePointer(const QPoint& at) override;

private:
    Display* display;
    bool available = false;
};
