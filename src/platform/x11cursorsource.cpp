// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11cursorsource.h"

#include <QCursor>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

CursorSource::Snapshot X11CursorSource::current()
{
    Snapshot s;
    Display* display = QX11Info::display();
    // The extension is queried once, on the first call that has a display; a call without a
    // display leaves the check for next time.
    if (!checked && display) {
        int eventBase = 0, errorBase = 0;
        available = XFixesQueryExtension(display, &eventBase, &errorBase);
        checked = true;
    }
    XFixesCursorImage* cursor = available ? XFixesGetCursorImage(display) : nullptr;
    // Without XFixes or an image reply, only the toolkit's pointer position is given: the hotspot
    // stays default and the image null.
    if (!cursor) {
        s.position = QCursor::pos();
        return s;
    }
    s.position = QPoint(cursor->x, cursor->y);
    s.hotspot = QPoint(cursor->xhot, cursor->yhot);
    // A zero-size cursor leaves the image null, but its position and hotspot are still given.
    if (cursor->width > 0 && cursor->height > 0) {
        // Each pixel is premultiplied ARGB in the low 32 bits of an unsigned long.
        QImage image(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
        // Each pixel is read as an unsigned long and narrowed to 32 bits one by one, so the rows
        // are not copied as a block.
        const unsigned long* src = cursor->pixels;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = quint32(*src++);
        }
        s.image = image;
    }
    // Frees the reply only after its pixels have been copied into the image.
    XFree(cursor);
    return s;
}
