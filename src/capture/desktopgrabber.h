// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cursorsource.h"

#include <QPixmap>

// The whole virtual desktop (every screen) in one image, one pixel per
// device pixel, with the mouse cursor drawn in unless asked not to.
class DesktopGrabber {
public:
    // Null when there is no screen. The cursor is drawn in when the
    // "includePointer" setting says so, or when withPointer says so.
    static QPixmap grab();
    static QPixmap grab(bool withPointer);

    // Draws the cursor into a grab whose (0, 0) is the desktop point origin:
    // its image with the hotspot on the pointer, or the stock picture with
    // its corner on the pointer when the system gave no image.
    static void drawCursor(QPixmap* shot, const CursorSource::Snapshot& cursor,
                           const QPoint& origin);
};
