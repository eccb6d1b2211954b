// SPDX-License-Identifier: GPL-3.0-or-later
// A wide marker stroke (or, filled, a box) multiplied with the picture under
// it: dark text stays dark, light paper takes the colour.
#include "editor/drawobject.h"
#include "editor/shapes/annotationshape.h"
#include "editor/stroke.h"

#include <QPainter>

namespace {

// The marker is this many times wider than the pen.
constexpr int widthFactor = 3;

// Each method chooses between two forms by whether r.path is empty. An empty path is a box filled
// over the record's extent; otherwise it is a stroke through the path's points.
class HighlighterShape : public AnnotationShape {
public:
    void paint(QPainter& p, const DrawObject& r) const override
    {
        // save/restore enclose the opacity and multiply composition, so the selection frame and
        // handles after restore() use the painter's earlier settings.
        p.save();
        p.setOpacity(r.opacity);
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        if (r.path.isEmpty()) {
            p.fillRect(QRect(r.left, r.top, r.width, r.height), r.color);
        } else {
            p.setBrush(Qt::NoBrush);
            // The pen is widthFactor times the size: size 4 gives a 12-pixel marker. SquareCap
            // also carries each end half that width past the last point.
            p.setPen(QPen(QBrush(r.color), widthFactor * r.size, Qt::SolidLine, Qt::SquareCap,
                          Qt::RoundJoin));
            p.drawPath(Stroke::curve(r));
        }
        p.restore();
        if (r.selected) {
            p.setBrush(Qt::NoBrush);
            p.setPen(dashedPen(Qt::gray));
            p.drawRect(QRect(r.left, r.top, r.width, r.height));
            if (r.path.isEmpty())
                for (const QPoint& h : boxCorners(r))
                    paintHandle(p, h);
        }
    }

    QRegion extent(const DrawObject& r, int radius) const override
    {
        if (r.path.isEmpty())
            return boxExtent(r, 2, true, radius);
        // The stroke's bounds are widened by three pen margins, to match the pen that paint()
        // widens by widthFactor.
        return around({{r.left, r.top}, {r.left + r.width, r.top + r.height}},
                      widthFactor * penMargin(r));
    }

    int hitTest(const DrawObject& r, int x, int y) const override
    {
        if (r.path.isEmpty())
            return boxHit(r, x, y);
        // The reach is half the marker width plus 2 pixels of slack: size 4 gives 3 * 4 / 2 + 2 =
        // 8 pixels from any segment.
        return Stroke::touches(r, x, y, widthFactor * r.size / 2.0 + 2) ? 0 : -1;
    }

    // Only the box form reports itself as boxed, the same case in which paint() draws corner
    // handles.
    bool boxed(const DrawObject& r) const override { return r.path.isEmpty(); }
    bool multiplies(const DrawObject&) const override { return true; }
};

} // namespace

const AnnotationShape& highlighterShape()
{
    static const HighlighterShape shape;
    return shape;
}
