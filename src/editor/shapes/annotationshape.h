// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <initializer_list>

class DrawObject;
class QPainter;

// How one annotation kind is drawn, which pixels its drawing can touch and
// where the pointer touches it, side by side so that the three never drift
// apart (the canvas cache repaints by the extent, the pointer grabs by the
// hit test). Shapes are stateless; the record carries everything.
class AnnotationShape {
public:
    // Radius of the selection handles drawn on a selected record's points,
    // and how near a press must be to one to grab it.
    static constexpr int handleRadius = 7;

    virtual ~AnnotationShape() = default;

    // The shape of a record kind; null for kinds that draw nothing (none,
    // image markers, the crop and blur tools).
    static const AnnotationShape* of(int kind);

    // Draws r on p, with its handles when it is selected. A record may leave
    // the painter's antialiasing and opacity changed (the next record on the
    // same painter starts from them).
    virtual void paint(QPainter& p, const DrawObject& r) const = 0;
    // Every pixel paint can touch (antialiased edges, pen caps and handles
    // of the given radius included), as a few rectangles, so that a change
    // redraws little around the record.
    virtual QRegion extent(const DrawObject& r, int handles) const = 0;
    // Where (x, y) touches r: -1 miss, 0 body, 1..4 a handle.
    virtual int hitTest(const DrawObject& r, int x, int y) const = 0;

    // The one-pixel dashed pen (8 on, 4 off) of frames.
    static QPen dashedPen(const QColor& color);

protected:
    static void paintHandle(QPainter& p, QPoint at);
    static bool nearHandle(int x, int y, QPoint handle);
    // The hit test of a stroke from (x1, y1) to (x2, y2): 1 near the start,
    // 2 near the end, 0 where a short diagonal across the pointer crosses
    // it, -1 elsewhere.
    static int segmentHit(const DrawObject& r, int x, int y);
    // Half a pen past an outline, its square caps reaching a diagonal
    // further, and a pixel of antialiasing on each side.
    static int penMargin(const DrawObject& r);
    // The box holding every point, grown by margin on each side.
    static QRect around(std::initializer_list<QPoint> points, int margin);
    // A stroke from a to b covered by boxes of about one step along it.
    static QRegion alongLine(const QPointF& a, const QPointF& b, int margin);
    // Discs of the given radius (plus rounding) at points while r is
    // selected; nothing otherwise.
    static QRegion handlesAt(const DrawObject& r, int handles,
                             std::initializer_list<QPoint> points);
};

// The kinds; AnnotationShape::of hands them out.
const AnnotationShape& lineShape();
const AnnotationShape& arrowShape();
const AnnotationShape& rectangleShape();
const AnnotationShape& textShape();
