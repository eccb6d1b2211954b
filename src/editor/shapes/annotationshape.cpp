// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/shapes/annotationshape.h"

#include "editor/drawobject.h"

#include <QLineF>
#include <QPainter>
#include <QtMath>
#include <algorithm>

const AnnotationShape* AnnotationShape::of(int kind)
{
    // A default record is built only to read its kind constants.
    const DrawObject kinds;
    if (kind == kinds.KindLine)
        return &lineShape();
    if (kind == kinds.KindArrow)
        return &arrowShape();
    if (kind == kinds.KindSquare)
        return &rectangleShape();
    if (kind == kinds.KindText)
        return &textShape();
    if (kind == kinds.KindPixelate)
        return &pixelateShape();
    if (kind == kinds.KindEllipse)
        return &ellipseShape();
    if (kind == kinds.KindPen)
        return &penShape();
    if (kind == kinds.KindHighlighter)
        return &highlighterShape();
    if (kind == kinds.KindStep)
        return &stepShape();
    // Any other kind gets null, and draws nothing through a shape.
    return nullptr;
}

void AnnotationShape::paintHandle(QPainter& p, QPoint at)
{
    // The handle is a translucent disc whose bounding box is 2 × 7 = 14 pixels wide.
    p.setPen(QPen(QBrush(QColor(50, 100, 120, 200)), 1));
    p.setBrush(QBrush(QColor(200, 200, 210, 120)));
    p.drawEllipse(
        QRect(at.x() - handleRadius, at.y() - handleRadius, 2 * handleRadius, 2 * handleRadius));
}

QPen AnnotationShape::dashedPen(const QColor& color)
{
    QPen pen(QBrush(color), 1, Qt::CustomDashLine, Qt::RoundCap);
    // The dash lengths are in pen widths; at width 1 that means 8 pixels on and 4 off.
    pen.setDashPattern({8, 4});
    return pen;
}

bool AnnotationShape::nearHandle(int x, int y, QPoint handle)
{
    return QLineF(x, y, handle.x(), handle.y()).length() < qreal(handleRadius);
}

int AnnotationShape::segmentHit(const DrawObject& r, int x, int y)
{
    // The start is tested before the end, so when both ends lie within the handle radius the start
    // wins.
    if (nearHandle(x, y, {r.x1, r.y1}))
        return 1;
    if (nearHandle(x, y, {r.x2, r.y2}))
        return 2;
    const QLineF body(r.x1, r.y1, r.x2, r.y2);
    // The pick line runs 20 pixels diagonally through the pointer, from (x-10, y-10) to (x+10,
    // y+10). The body is hit only where the stroke crosses it within both segments.
    const QLineF pick(x - 10, y - 10, x + 10, y + 10);
    return body.intersects(pick, nullptr) == QLineF::BoundedIntersection ? 0 : -1;
}

// A size of at most 0 counts as 1. Size 10 gives ceil(7.1) + 3 = 11, and size 1 gives 1 + 3 = 4.
int AnnotationShape::penMargin(const DrawObject& r)
{
    // Plus a pixel of rounding where a piece starts or ends between pixels.
    return qCeil(std::max(1, r.size) * 0.71) + 3;
}

QRect AnnotationShape::around(std::initializer_list<QPoint> points, int margin)
{
    QRect box;
    for (const QPoint& p : points)
        box |= QRect(p, QSize(1, 1));
    return box.adjusted(-margin, -margin, margin, margin);
}

QRegion AnnotationShape::alongLine(const QPointF& a, const QPointF& b, int margin)
{
    constexpr qreal step = 32;
    // A 100-pixel stroke gives ceil(3.125) = 4 pieces of 25 pixels. A zero-length stroke still
    // yields one piece.
    const int pieces = std::max(1, qCeil(QLineF(a, b).length() / step));
    QRegion region;
    QPoint from = a.toPoint();
    for (int i = 1; i <= pieces; ++i) {
        // The last piece ends exactly at b, so rounding the fractions cannot leave the end point
        // uncovered.
        const QPoint to = i == pieces ? b.toPoint() : (a + (b - a) * (qreal(i) / pieces)).toPoint();
        region |= around({from, to}, margin);
        from = to;
    }
    return region;
}

QRegion AnnotationShape::handlesAt(const DrawObject& r, int handles,
                                   std::initializer_list<QPoint> points)
{
    QRegion region;
    // Only a selected record adds discs, each grown by the handle radius plus two.
    if (r.selected)
        for (const QPoint& p : points)
            region |= around({p}, handles + 2);
    return region;
}

int AnnotationShape::boxHit(const DrawObject& r, int x, int y)
{
    // The corner order gives the handle numbers 1 to 4 that the hit test returns.
    const QPoint corners[] = {
        {r.left, r.top}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.bottom}};
    for (int i = 0; i < 4; ++i)
        if (nearHandle(x, y, corners[i]))
            return i + 1;
    return QRect(r.left, r.top, r.width, r.height).contains(x, y) ? 0 : -1;
}

std::array<QPoint, 4> AnnotationShape::boxCorners(const DrawObject& r)
{
    return {QPoint(r.left, r.top), QPoint(r.right, r.bottom), QPoint(r.left + r.width, r.top),
            QPoint(r.right - r.width, r.bottom)};
}

QRegion AnnotationShape::boxExtent(const DrawObject& r, int margin, bool solid, int handles)
{
    const QRect whole = around({{r.left, r.top}, {r.left + r.width, r.top + r.height}}, margin);
    QRegion region = whole;
    // Taking 2×margin off the grown box leaves a ring of 2×margin around the edges. With margin 5,
    // a 100-wide box keeps a 10-pixel band on each side. A box too small for an inside stays
    // solid.
    const QRect inside = whole.adjusted(2 * margin, 2 * margin, -2 * margin, -2 * margin);
    if (!solid && inside.isValid())
        region -= inside;
    const auto h = boxCorners(r);
    return region | handlesAt(r, handles, {h[0], h[1], h[2], h[3]});
}
