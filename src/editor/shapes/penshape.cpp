// SPDX-License-Identifier: GPL-3.0-or-later
// A freehand stroke: a smooth curve through the record's points.
#include "editor/drawobject.h"
#include "editor/shapes/annotationshape.h"
#include "editor/stroke.h"

#include <QPainter>

namespace {

class PenShape : public AnnotationShape {
public:
    // The curve comes from Stroke::curve, with r.path relative to (x1, y1). When selected, the
    // stroke gets only a dashed bounding frame and no handles.
    void paint(QPainter& p, const DrawObject& r) const override
    {
        p.setOpacity(r.opacity);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(r.color), r.size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(Stroke::curve(r));
        if (r.selected) {
            p.setPen(dashedPen(Qt::gray));
            p.drawRect(QRect(r.left, r.top, r.width, r.height));
        }
    }

    QRegion extent(const DrawObject& r, int) const override
    {
        // The extent is the stroke's bounds widened by the pen margin. No handle area is added,
        // since paint() draws none.
        return around({{r.left, r.top}, {r.left + r.width, r.top + r.height}}, penMargin(r));
    }

    int hitTest(const DrawObject& r, int x, int y) const override
    {
        // The reach is half the pen width plus 4 pixels of slack: size 6 accepts a pointer within
        // 7 pixels of a segment.
        return Stroke::touches(r, x, y, r.size / 2.0 + 4) ? 0 : -1;
    }
};

} // namespace

const AnnotationShape& penShape()
{
    static const PenShape shape;
    return shape;
}
