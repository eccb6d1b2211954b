// SPDX-License-Identifier: GPL-3.0-or-later
// Typed text with its top-left corner at (x1, y1); while typed, a caret and
// a dashed frame.
#include "editor/drawobject.h"
#include "editor/shapes/annotationshape.h"
#include "editor/textmetrics.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

class TextShape : public AnnotationShape {
public:
    void paint(QPainter& p, const DrawObject& r) const override
    {
        p.setOpacity(1.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(r.color), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setFont(TextMetrics::font(r.size));
        const QFontMetrics& fm = TextMetrics::metrics(r.size);
        const int h = fm.height();
        const int w = fm.horizontalAdvance(r.text);
        const int lines = TextMetrics::lineCount(r.text);
        if (r.textStyle == 0) {
            p.drawText(QRect(r.x1, r.y1, w + 5, lines * h), Qt::TextWordWrap, r.text);
        } else {
            paintStyled(p, r, fm);
            p.setPen(QPen(QBrush(r.color), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }

        if (r.cursorPos >= 0) {
            p.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::RoundCap));
            const QString before = r.text.left(r.cursorPos);
            const int row = before.count(QLatin1Char('\n'));
            const QString line = before.mid(before.lastIndexOf(QLatin1Char('\n')) + 1);
            const int x = r.x1 + std::max(0, fm.horizontalAdvance(line));
            p.drawLine(x, r.y1 + row * h, x, r.y1 + (row + 1) * h);
        }
        if (r.cursorPos >= 0 || r.selected) {
            p.setPen(dashedPen(Qt::black));
            p.drawRect(QRect(r.x1, r.y1, TextMetrics::widestLine(r.text, r.size), lines * h));
        }
    }

    // The contrasting colour of an outline or a box behind the text.
    static QColor contrast(const QColor& c) { return qGray(c.rgb()) > 128 ? Qt::black : Qt::white; }

    // Outlined (1): each line stroked in the contrasting colour, then
    // filled. On a box (2): a box of the contrasting colour behind it.
    static void paintStyled(QPainter& p, const DrawObject& r, const QFontMetrics& fm)
    {
        const QStringList lines = r.text.split(QLatin1Char('\n'));
        const int h = fm.height();
        if (r.textStyle == 2) {
            const QRect box(r.x1, r.y1, TextMetrics::widestLine(r.text, r.size), lines.size() * h);
            p.setPen(Qt::NoPen);
            p.setBrush(contrast(r.color));
            p.drawRoundedRect(box.adjusted(-4, -2, 4, 2), 4, 4);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QBrush(r.color), 2));
            for (int i = 0; i < lines.size(); ++i)
                p.drawText(r.x1, r.y1 + i * h + fm.ascent(), lines.at(i));
            return;
        }
        QPainterPath path;
        for (int i = 0; i < lines.size(); ++i)
            path.addText(r.x1, r.y1 + i * h + fm.ascent(), TextMetrics::font(r.size), lines.at(i));
        p.strokePath(path, QPen(contrast(r.color), std::max(3, r.size / 2 + 2), Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(path, r.color);
    }

    QRegion extent(const DrawObject& r, int) const override
    {
        const QFontMetrics& fm = TextMetrics::metrics(r.size);
        const int h = fm.height();
        const int w =
            std::max(fm.horizontalAdvance(r.text) + 5, TextMetrics::widestLine(r.text, r.size));
        // Glyphs may reach past their advance and line; half a line is plenty.
        return QRect(r.x1, r.y1, w, TextMetrics::lineCount(r.text) * h)
            .adjusted(-h / 2 - 2, -h / 2 - 2, h / 2 + 2, h / 2 + 2);
    }

    int hitTest(const DrawObject& r, int x, int y) const override
    {
        // While typed, only the lines up to the caret count.
        const QString typed = r.cursorPos < 0 ? r.text : r.text.left(r.cursorPos);
        const int lines = typed.count(QLatin1Char('\n')) + 1;
        const QRect box(r.x1, r.y1, TextMetrics::widestLine(r.text, r.size),
                        lines * TextMetrics::lineHeight(r.size));
        return box.contains(x, y) ? 0 : -1;
    }
};

} // namespace

const AnnotationShape& textShape()
{
    static const TextShape shape;
    return shape;
}
