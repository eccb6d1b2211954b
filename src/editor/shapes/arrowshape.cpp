// SPDX-License-Identifier: GPL-3.0-or-later
// A line from the tail (x1, y1) to a head at (x2, y2) with two strokes.
#include "editor/drawobject.h"
#include "editor/shapes/annotationshape.h"

#include <QLineF>
#include <QPainter>

namespace {

// Length of the head strokes and their angle to the shaft.
constexpr int headLength = 20;
constexpr qreal headAngle = 25;

class ArrowShape : public AnnotationShape {
public:
    void paint(QPainter& p, const DrawObject& r) const override
    {
        p.setOpacity(1.0);
        p.setPen(QPen(QBrush(r.color), r.size, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        // From the head back to the tail; the two head strokes start at the head.
        QLineF shaft(r.x2, r.y2, r.x1, r.y1);
        p.drawLine(shaft);
        shaft.setLength(headLength);
        shaft.setAngle(shaft.angle() - headAngle);
        p.drawLine(shaft);
        shaft.setLength(headLength);
        shaft.setAngle(shaft.angle() + 2 * headAngle);
        p.drawLine(shaft);
        if (r.selected) {
            paintHandle(p, {r.x1, r.y1});
            paintHandle(p, {r.x2, r.y2});
        }
    }

    QRegion extent(const DrawObject& r, int handles) const override
    {
        // The head strokes stay within their length of the head.
        const int pen = penMargin(r);
        return alongLine(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2), pen) |
               around(
                   {{r.x2 - headLength, r.y2 - headLength}, {r.x2 + headLength, r.y2 + headLength}},
                   pen) |
               handlesAt(r, handles, {{r.x1, r.y1}, {r.x2, r.y2}});
    }

    int hitTest(const DrawObject& r, int x, int y) const override { return segmentHit(r, x, y); }
};

} // namespace

const AnnotationShape& arrowShape()
{
    static const ArrowShape shape;
    return shape;
}
