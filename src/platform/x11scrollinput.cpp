// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11scrollinput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// X's core protocol reports the wheel turned towards the user as button 5.
constexpr unsigned wheelDown = 5;

} // namespace

// XTest is queried once here; with a null display or no extension, movePointer does nothing and
// scrollDown returns false, which canScroll reports ahead of time.
X11ScrollInput::X11ScrollInput(Display* display) : display(display)
{
    int event = 0, error = 0, major = 0, minor = 0;
    available = display && XTestQueryExtension(display, &event, &error, &major, &minor);
}

void X11ScrollInput::movePointer(const QPoint& at)
{
    if (!available)
        return;
    // Screen -1 moves the pointer on whichever screen it is on now, so at is in that screen's
    // coordinates.
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XFlush(display);
}

bool X11ScrollInput::scrollDown(const QPoint& at, int clicks)
{
    if (!available)
        return false;
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    // Each click is a press and a release of the wheel button; zero or negative clicks send only
    // the motion.
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(display, wheelDown, True, CurrentTime);
        XTestFakeButtonEvent(display, wheelDown, False, CurrentTime);
    }
    XFlush(display);
    return true;
}
