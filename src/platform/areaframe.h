// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

class QWidget;

// Marks the rectangle that the video recorder records, for as long as the
// recorder is open. Where clients place their windows the recorder's own
// edge windows beside the rectangle do it (they are also its resize grips);
// where they cannot (Wayland) a see-through full-screen window per screen
// draws the outline and lets every click pass through to what lies below.
class AreaFrame {
public:
    virtual ~AreaFrame() = default;

    // The recorded rectangle, in desktop coordinates.
    virtual void setArea(const QRect& area) = 0;
    virtual void show() = 0;
    virtual void close() = 0;
    // The windows that draw the outline now.
    virtual QList<QWidget*> windows() const = 0;
};
