// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <array>
#include <initializer_list>

class DrawObject;
class QImage;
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
    // Draws r over the base image picture (the kinds that take their pixels
    // from it override this); the others draw as paint does.
    virtual void paintOver(QPainter& p, const DrawObject& r, const QImage& picture) const
    {
        Q_UNUSED(picture);
        paint(p, r);
    }
    // The record is drawn from its bounding rectangle, and a release after a
    // move or resize folds that rectangle back into its points.
    virtual bool boxed(const DrawObject& r) const
    {
        Q_UNUSED(r);
        return false;
    }
    // Drawing r multiplies with what lies under it, so it must be drawn
    // straight onto the picture, never onto a transparent layer.
    virtual bool multiplies(const DrawObject& r) const
    {
        Q_UNUSED(r);
        return false;
    }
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
    // The hit test of a record drawn from its bounding rectangle: 1
    // top-left, 2 bottom-right, 3 top-right, 4 bottom-left, 0 inside.
    static int boxHit(const DrawObject& r, int x, int y);
    // Where such a record's handles are drawn.
    static std::array<QPoint, 4> boxCorners(const DrawObject& r);
    // Its extent: the rectangle grown by margin, hollow unless solid.
    static QRegion boxExtent(const DrawObject& r, int margin, bool solid, int handles);
    // Discs of the given radius (plus rounding) at points while r is
    // selected; nothing otherwise.
    static QRegion handlesAt(const DrawObject& r, int handles,
                             std::initializer_list<QPoint> points);
};

// A kind drawn from its bounding rectangle, grabbed by its four corners or
// inside it.
class BoxShape : public AnnotationShape {
public:
    int hitTest(const DrawObject& r, int x, int y) const override { return boxHit(r, x, y); }
    bool boxed(const DrawObject&) const override { return true; }
};

// The kinds; AnnotationShape::of hands them out.
const AnnotationShape& lineShape();
const AnnotationShape& arrowShape();
const AnnotationShape& rectangleShape();
const AnnotationShape& textShape();
const AnnotationShape& pixelateShape();
const AnnotationShape& ellipseShape();
const AnnotationShape& penShape();
const AnnotationShape& highlighterShape();
const AnnotationShape& stepShape();
