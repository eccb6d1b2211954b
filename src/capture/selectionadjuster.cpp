// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/selectionadjuster.h"

namespace {

QRect handleAround(const QPoint& centre)
{
    // With handleSize 7, half is 3, so a handle spans from centre - 3 to centre + 3 and is centred
    // on the point.
    const int half = SelectionAdjuster::handleSize / 2;
    return QRect(centre - QPoint(half, half),
                 QSize(SelectionAdjuster::handleSize, SelectionAdjuster::handleSize));
}

} // namespace

QVector<QRect> SelectionAdjuster::handles() const
{
    // These are the middles of the edges. For example, left 10 and width 100 give cx 60.
    const int cx = rect.left() + rect.width() / 2;
    const int cy = rect.top() + rect.height() / 2;
    return {handleAround(rect.topLeft()),     handleAround({cx, rect.top()}),
            handleAround(rect.topRight()),    handleAround({rect.right(), cy}),
            handleAround(rect.bottomRight()), handleAround({cx, rect.bottom()}),
            handleAround(rect.bottomLeft()),  handleAround({rect.left(), cy})};
}

SelectionAdjuster::Part SelectionAdjuster::partAt(const QPoint& p) const
{
    // Same order as handles() returns, so index i names the part of handle i.
    static const Part order[] = {TopLeft,     Top,    TopRight,   Right,
                                 BottomRight, Bottom, BottomLeft, Left};
    const QVector<QRect> all = handles();
    // Each hit area is widened by 2 pixels. On a small rectangle, where handles overlap, the first
    // in corner-first order wins.
    for (int i = 0; i < all.size(); ++i)
        if (all[i].adjusted(-2, -2, 2, 2).contains(p))
            return order[i];
    // Off every handle, a point inside the rectangle moves it and a point outside takes nothing.
    return rect.contains(p) ? Inside : None;
}

void SelectionAdjuster::press(Part part, const QPoint& at)
{
    held = part;
    pressedAt = at;
    // dragTo always applies the offset from pressedAt to atPress, so successive positions do not
    // add up.
    atPress = rect;
}

void SelectionAdjuster::dragTo(const QPoint& at)
{
    const QPoint d = at - pressedAt;
    QRect r = atPress;
    switch (held) {
    case None:
        // Nothing is held, either before any press or after nudge, so moves change nothing.
        return;
    case Inside:
        r.translate(d);
        // A move is clamped without changing the size. With bounds 0 to 1919 and width 200, left
        // stays between 0 and 1720.
        r.moveLeft(qBound(bounds.left(), r.left(), bounds.right() - r.width() + 1));
        r.moveTop(qBound(bounds.top(), r.top(), bounds.bottom() - r.height() + 1));
        rect = r;
        return;
    case TopLeft:
        r.setTopLeft(r.topLeft() + d);
        break;
    case Top:
        r.setTop(r.top() + d.y());
        break;
    case TopRight:
        r.setTopRight(r.topRight() + d);
        break;
    case Right:
        r.setRight(r.right() + d.x());
        break;
    case BottomRight:
        r.setBottomRight(r.bottomRight() + d);
        break;
    case Bottom:
        r.setBottom(r.bottom() + d.y());
        break;
    case BottomLeft:
        r.setBottomLeft(r.bottomLeft() + d);
        break;
    case Left:
        r.setLeft(r.left() + d.x());
        break;
    }
    // An edge dragged over the opposite one turns the rectangle over.
    rect = r.normalized().intersected(bounds);
}

void SelectionAdjuster::nudge(int dx, int dy)
{
    // A nudge is a drag of the Inside part from (0, 0) to (dx, dy), so it gets the same clamping.
    // held is cleared afterwards so later dragTo calls do nothing until a press.
    press(Inside, QPoint());
    dragTo(QPoint(dx, dy));
    held = None;
}
