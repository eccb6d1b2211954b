// SPDX-License-Identifier: GPL-3.0-or-later
// An ellipse inside the record's extent, outlined or filled.
#include "editor/drawobject.h"
#include "editor/shapes/annotationshape.h"

#include <QPainter>

namespace {

class EllipseShape : public BoxShape {
public:
    void paint(QPainter& p, const DrawObject& r) const override
    {
        p.setOpacity(r.opacity);
        p.setBrush(r.filled ? QBrush(r.color) : QBrush(Qt::NoBrush));
        p.setPen(QPen(QBrush(r.color), r.size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawEllipse(QRectF(r.left, r.top, r.width, r.height));
        if (r.selected)
            for (const QPoint& h : boxCorners(r))
                paintHandle(p, h);
    }

    QRegion extent(const DrawObject& r, int radius) const override
    {
        // The curve passes well inside the corners: the whole box.
        return boxExtent(r, penMargin(r), true, radius);
    }
};

} // namespace

const AnnotationShape& ellipseShape()
{
    static const EllipseShape shape;
    return shape;
}
