// SPDX-License-Identifier: GPL-3.0-or-later
// A straight line between the record's two points.
#include "editor/drawobject.h"
#include "editor/shapes/annotationshape.h"

#include <QPainter>

namespace {

class LineShape : public AnnotationShape {
public:
    void paint(QPainter& p, const DrawObject& r) const override
    {
        // This only turns antialiasing off. When r.antialiased is set, the painter keeps whatever
        // hint it already had.
        if (!r.antialiased)
            p.setRenderHint(QPainter::Antialiasing, false);
        p.setOpacity(r.opacity);
        // With roundCap unset, square caps carry the line half the pen width past (x1, y1) and
        // (x2, y2).
        p.setPen(QPen(QBrush(r.color), r.size, Qt::SolidLine,
                      r.roundCap ? Qt::RoundCap : Qt::SquareCap, Qt::BevelJoin));
        p.drawLine(QLine(r.x1, r.y1, r.x2, r.y2));
        if (r.selected) {
            paintHandle(p, {r.x1, r.y1});
            paintHandle(p, {r.x2, r.y2});
        }
    }

    // The handles argument goes to handlesAt along with both end points, the same points where
    // paint() draws the handles.
    QRegion extent(const DrawObject& r, int handles) const override
    {
        return alongLine(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2), penMargin(r)) |
               handlesAt(r, handles, {{r.x1, r.y1}, {r.x2, r.y2}});
    }

    int hitTest(const DrawObject& r, int x, int y) const override { return segmentHit(r, x, y); }
};

} // namespace

const AnnotationShape& lineShape()
{
    static const LineShape shape;
    return shape;
}
