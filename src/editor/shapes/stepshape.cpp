// SPDX-License-Identifier: GPL-3.0-or-later
// A numbered step: a filled disc centred on (x1, y1) with its number (the
// record's text) in a colour that stands out from the disc.
#include "editor/drawobject.h"
#include "editor/shapes/annotationshape.h"

#include <QFont>
#include <QPainter>
#include <cmath>

namespace {

// The disc radius grows with the pen size: size 3 gives 2 * 3 + 6 = 12, a 24-pixel disc. paint,
// extent and hitTest all use this radius.
int radiusOf(const DrawObject& r)
{
    return 2 * r.size + 6;
}

class StepShape : public AnnotationShape {
public:
    void paint(QPainter& p, const DrawObject& r) const override
    {
        const int radius = radiusOf(r);
        const QRect disc(r.x1 - radius, r.y1 - radius, 2 * radius, 2 * radius);
        p.setOpacity(r.opacity);
        p.setPen(Qt::NoPen);
        p.setBrush(r.color);
        p.drawEllipse(disc);
        QFont font(QStringLiteral("sans-serif"));
        // Texts of three or more characters get 80% of the radius instead of 110%, with a floor of
        // 8 pixels: radius 12 gives 13 px for "12" and 9 px for "100".
        font.setPixelSize(std::max(8, radius * (r.text.size() > 2 ? 8 : 11) / 10));
        font.setBold(true);
        p.setFont(font);
        // A disc with a grey level above 150 counts as light and gets black digits; darker discs
        // get white ones.
        p.setPen(qGray(r.color.rgb()) > 150 ? Qt::black : Qt::white);
        p.drawText(disc, Qt::AlignCenter, r.text);
        if (r.selected) {
            p.setBrush(Qt::NoBrush);
            p.setPen(dashedPen(Qt::gray));
            p.drawRect(disc.adjusted(-2, -2, 2, 2));
        }
    }

    QRegion extent(const DrawObject& r, int) const override
    {
        // The 4 extra pixels cover the selection frame, which paint() draws 2 pixels outside the
        // disc.
        return around({{r.x1, r.y1}}, radiusOf(r) + 4);
    }

    int hitTest(const DrawObject& r, int x, int y) const override
    {
        return std::hypot(double(x - r.x1), double(y - r.y1)) <= radiusOf(r) ? 0 : -1;
    }
};

} // namespace

const AnnotationShape& stepShape()
{
    static const StepShape shape;
    return shape;
}
