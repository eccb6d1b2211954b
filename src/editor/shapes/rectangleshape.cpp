// SPDX-License-Identifier: GPL-3.0-or-later
// A rounded rectangle over the record's extent, outlined or filled.
#include "editor/drawobject.h"
#include "editor/shapes/annotationshape.h"

#include <QPainter>

namespace {

class RectangleShape : public BoxShape {
public:
    void paint(QPainter& p, const DrawObject& r) const override
    {
        p.setOpacity(r.opacity);
        p.setBrush(r.filled ? QBrush(r.color) : QBrush(Qt::NoBrush));
        p.setPen(QPen(QBrush(r.color), r.size, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        p.drawRoundedRect(QRectF(r.left, r.top, r.width, r.height), 7.0, 7.0, Qt::AbsoluteSize);
        if (r.selected)
            for (const QPoint& h : boxCorners(r))
                paintHandle(p, h);
    }

    QRegion extent(const DrawObject& r, int radius) const override
    {
        // The outline is drawn from the extent; the handles sit on the points.
        return boxExtent(r, penMargin(r), r.filled, radius);
    }
};

} // namespace

const AnnotationShape& rectangleShape()
{
    static const RectangleShape shape;
    return shape;
}
