// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/drawobject.h"

#include "shapes/annotationshape.h"

#include <QRect>
#include <algorithm>
#include <tuple>

void DrawObject::resetPoints()
{
    x1 = y1 = x2 = y2 = 0;
    width = height = 0;
}

void DrawObject::normalize(int w, int h)
{
    // The bounding rectangle comes from the points whichever way they were dragged: x1 = 50, x2 =
    // 10 gives left 10, right 50, width 40.
    left = std::min(x1, x2);
    right = std::max(x1, x2);
    top = std::min(y1, y2);
    bottom = std::max(y1, y2);
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (w > 0 && right > w)
        right = w;
    if (h > 0 && bottom > h)
        bottom = h;
    width = right - left;
    height = bottom - top;

    // The points are clamped on their own as well, so with w = 100 a point at x2 = 130 becomes
    // 100, matching right.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::max(x2, 0);
    y2 = std::max(y2, 0);
    if (w > 0) {
        x1 = std::min(x1, w);
        x2 = std::min(x2, w);
    }
    if (h > 0) {
        y1 = std::min(y1, h);
        y2 = std::min(y2, h);
    }
}

int DrawObject::hitTest(int x, int y) const
{
    // What a crop cut away is gone for the pointer too.
    if (!clip.isNull() && !clip.contains(x, y))
        return -1;
    // The shape registered for kind does the geometry; a kind with no shape is never hit.
    const AnnotationShape* shape = AnnotationShape::of(kind);
    return shape ? shape->hitTest(*this, x, y) : -1;
}

bool DrawObject::moveBy(int dx, int dy, int w, int h)
{
    // dx and dy are the previous pointer minus the current one, so a drag from x 40 to 45 gives dx
    // = -5 and moves the points 5 to the right.
    const int nx1 = x1 - dx, ny1 = y1 - dy, nx2 = x2 - dx, ny2 = y2 - dy;
    // A move that would take any one point out of bounds is refused whole, so the record never
    // changes shape.
    if (nx1 < 0 || ny1 < 0 || nx2 < 0 || ny2 < 0)
        return false;
    if (nx1 > w || nx2 > w || ny1 > h || ny2 > h)
        return false;
    // A text's right edge is x1 plus the width from the last normalize.
    if (kind == KindText && nx1 + width > w)
        return false;
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    // The clip moves by the same offset as the points, so it keeps covering the same part of the
    // record.
    clip.translate(-dx, -dy);
    return true;
}

void DrawObject::setCorner(int handle, int x, int y)
{
    // The corners are set as dragged, possibly crossed; the caller's normalize sorts them into
    // left/right and top/bottom.
    switch (handle) {
    case 1:
        x1 = x;
        y1 = y;
        break;
    case 2:
        x2 = x;
        y2 = y;
        break;
    case 3:
        x2 = x;
        y1 = y;
        break;
    case 4:
        x1 = x;
        y2 = y;
        break;
    default:
        break;
    }
}

bool DrawObject::nudge(int key, int w, int h)
{
    // Points and rectangle each move only while they are inside the bound.
    const auto back = [this](int& p1, int& p2, int& lo, int& hi) {
        bool moved = false;
        // Points and extent are tested and moved separately; the result is true if either moved.
        if (p1 > 0 && p2 > 0) {
            p1 -= step;
            p2 -= step;
            moved = true;
        }
        if (lo >= 1 && hi >= 1) {
            lo -= step;
            hi -= step;
            moved = true;
        }
        return moved;
    };
    const auto forth = [this](int& p1, int& p2, int& lo, int& hi, int bound) {
        bool moved = false;
        if (p1 < bound && p2 < bound) {
            p1 += step;
            p2 += step;
            moved = true;
        }
        if (lo < bound && hi < bound) {
            lo += step;
            hi += step;
            moved = true;
        }
        return moved;
    };
    // The clip follows what is drawn: a rectangle's extent, else the points.
    const auto anchor = [this] { return kind == KindSquare ? QPoint(left, top) : QPoint(x1, y1); };
    const QPoint from = anchor();
    bool moved = false;
    switch (key) {
    case Qt::Key_Left:
        moved = back(x1, x2, left, right);
        break;
    case Qt::Key_Up:
        moved = back(y1, y2, top, bottom);
        break;
    case Qt::Key_Right:
        moved = forth(x1, x2, left, right, w);
        break;
    case Qt::Key_Down:
        moved = forth(y1, y2, top, bottom, h);
        break;
    default:
        return false;
    }
    // The clip shifts only by how far the anchor really moved: a rectangle with left 20 nudged
    // left by step 5 moves its clip by -5, and nothing moved means no shift.
    clip.translate(anchor() - from);
    return moved;
}

bool DrawObject::operator==(const DrawObject& o) const
{
    const auto kinds = [](const DrawObject& r) {
        // The kind codes are per-instance fields, so they are compared too.
        return std::tie(r.KindNone, r.KindCrop, r.KindUnused2, r.KindLine, r.KindSquare,
                        r.KindImageMarker, r.KindArrow, r.KindText, r.KindUnused20, r.KindBlur,
                        r.KindPixelate, r.KindEllipse, r.KindPen, r.KindHighlighter, r.KindStep);
    };
    const auto fields = [](const DrawObject& r) {
        return std::tie(r.kind, r.size, r.color, r.text, r.imageIndex, r.x1, r.y1, r.x2, r.y2,
                        r.left, r.top, r.right, r.bottom, r.width, r.height, r.drawing, r.selected,
                        r.filled, r.opacity, r.cursorPos, r.step, r.exportTarget, r.exportPending,
                        r.antialiased, r.roundCap, r.clip, r.path, r.textStyle);
    };
    return fields(*this) == fields(o) && kinds(*this) == kinds(o);
}
