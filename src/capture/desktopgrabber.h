// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/cursorsource.h"

#include <QPixmap>
#include <functional>

class QObject;

// The whole virtual desktop (every screen) in one image, one pixel per
// device pixel, with the mouse cursor drawn in unless asked not to.
class DesktopGrabber {
public:
    // The grab, or a null one with the reason the window system refused it
    // (empty when there simply is no screen).
    using Done = std::function<void(const QPixmap& picture, const QString& failure)>;

    // Null when there is no screen, or where the window system gives its
    // pictures only later (Wayland's portal). The cursor is drawn in when
    // the "includePointer" setting says so, or when withPointer says so
    // (where the window system does not draw it already).
    static QPixmap grab();
    static QPixmap grab(bool withPointer);
    // Hands the grab to done unless context is gone by then: at once where
    // the window system answers at once, later where it answers through
    // the desktop portal. Null when there is no picture to be had.
    static void grabAsync(QObject* context, const Done& done);
    static void grabAsync(bool withPointer, QObject* context, const Done& done);

    // Draws the cursor into a grab whose (0, 0) is the desktop point origin:
    // its image with the hotspot on the pointer, or the stock picture with
    // its corner on the pointer when the system gave no image.
    static void drawCursor(QPixmap* shot, const CursorSource::Snapshot& cursor,
                           const QPoint& origin);
};
