// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/selectregionlabel.h"

#include "platform/screensource.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QSysInfo>

namespace {
// The semi-transparent gray that dims the desktop outside the selection or the hovered window; the
// other colors are opaque or partly transparent fills for the outline, the loupe's markers, the
// loupe's text strip and the hint boxes.
const QColor dimFill(100, 100, 100, 100);
const QColor outlineColor(100, 100, 100, 255);
const QColor markerColor(100, 100, 100, 200);
const QColor infoFill(255, 255, 255, 150);
const QColor hintFill(255, 255, 255, 240);
const QColor windowFrame(40, 130, 230);
constexpr int windowFrameWidth = 3;
// The loupe enlarges a 13 by 13 block of picture pixels 8 times into a 104-pixel square; the
// pointer's pixel is the block's seventh, six from each side.
constexpr int zoomSource = 13;
constexpr int zoomFactor = 8;
constexpr int zoomSize = zoomSource * zoomFactor; // 104
} // namespace

// The loupe sits down and right of the pointer and flips left when ex + 123 passes the right edge,
// or up when ey + 123 passes the bottom; e.g. w = 1920, ex = 1850 gives lx = 1726. The hint is
// dropped only when the loupe flips both ways, and is always drawn without a loupe.
QPoint SelectRegionLabel::loupeAnchor(int ex, int ey, int w, int h, bool loupe, bool* hint)
{
    if (!loupe) {
        *hint = true;
        return {ex, ey};
    }
    const bool left = ex + 123 > w - 1;
    const bool up = ey + 123 > h - 1;
    *hint = !(left && up);
    return {left ? ex - 124 : ex, up ? ey - 134 : ey};
}

// Paints in layers: picture, dimming, window frame, crosshair, loupe, then boxes. Each later layer
// covers the earlier ones, so their order sets what stays visible.
void SelectRegionLabel::paint(QPainter& painter, const QSize& size)
{
    painter.drawPixmap(0, 0, picture);

    const int ex = endPoint.x(), ey = endPoint.y();
    const int w = size.width(), h = size.height();

    const QPen outline(outlineColor, 1);

    QPainterPath shade;
    // With odd-even filling, the second rectangle cuts a hole in the first, so the selection or
    // hovered window stays undimmed but still gets the outline pen.
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(0, 0, w, h);
    // The hovered window is framed only before a press; once a drag starts, the selection takes
    // its place.
    const bool showWindow = pickWindows && !selecting && !hoveredWindow.isNull();
    if (selecting)
        shade.addRect(selection());
    else if (showWindow)
        shade.addRect(hoveredWindow);
    painter.setPen(outline);
    painter.setBrush(dimFill);
    painter.drawPath(shade);
    if (showWindow)
        paintWindowHighlight(painter);
    // The highlight leaves a thick blue pen behind; the crosshair needs the thin outline again.
    painter.setPen(outline);

    painter.drawLine(ex, 0, ex, h);
    painter.drawLine(0, ey, w, ey);

    QFont font(QStringLiteral("monospace"));
    font.setPixelSize(10);
    painter.setFont(font);

    bool hint = true;
    const QPoint anchor = loupeAnchor(ex, ey, w, h, loupeVisible, &hint);
    const int lx = anchor.x(), ly = anchor.y();

    if (loupeVisible)
        paintLoupe(painter, lx, ly, ex, ey);

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // An adjustable selection shows its handles with both boxes. A plain drag shows only the size
    // box, and only while sizeShown.
    if (adjusting)
        paintHandles(painter, size);
    else if (selecting && sizeShown)
        paintBox(painter, sizeBox(size), sizeText(), size);
    if (selecting) {
        // Goes in the strip paintLoupe draws at ly + 114: the selection's size, counted in picture
        // pixels through pixels().
        if (loupeVisible) {
            const QSize selected = pixels(selection()).size();
            painter.drawText(QPoint(lx + 13, ly + 126),
                             QStringLiteral("%1x%2").arg(selected.width()).arg(selected.height()));
        }
        // No hint while a drag is under way.
        return;
    }
    if (loupeVisible) {
        // Without a selection, the strip gives the pointer's position in picture pixels instead.
        const QPoint at = pixels(QRect(ex, ey, 1, 1)).topLeft();
        painter.drawText(QPoint(lx + 13, ly + 126),
                         QStringLiteral("%1x%2").arg(at.x()).arg(at.y()));
    }
    if (hint)
        paintHint(painter, ex, ey, size);
}

void SelectRegionLabel::paintLoupe(QPainter& painter, int lx, int ly, int ex, int ey)
{
    const QPen frame(Qt::gray, 1);

    painter.setPen(frame);
    painter.setBrush(infoFill);
    // The text strip under the zoom, which holds the picked color and the size or position.
    painter.drawRect(lx + 9, ly + 114, 104, 14);

    // The picture's own pixels around the pointer.
    const QPixmap& image = picture;
    const QRect bounds = image.rect();
    const QPoint at = pixels(QRect(ex, ey, 1, 1)).topLeft();
    // Clipped to the picture, so near an edge the block is smaller than 13 by 13.
    const QRect source =
        QRect(at - QPoint(6, 6), QSize(zoomSource, zoomSource)).intersected(bounds);

    // pickedColor changes only while the pointer's pixel lies inside the picture; otherwise the
    // last color stays shown.
    if (bounds.contains(at))
        pickedColor = image.copy(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(lx + 67, ly + 126), pickedColor.name().toUpper());

    QImage zoom(zoomSize, zoomSize, QImage::Format_RGB32);
    // Black shows wherever the block was cut off at the picture's edge.
    zoom.fill(Qt::black);
    if (!source.isEmpty()) {
        const QPixmap part = image.copy(source);
        // Near the left or top edge the clipped block is pushed right or down, so the pointer's
        // pixel stays in the centre cell. E.g. ex = 2 at ratio 1 leaves 9 columns, dx = 4, and
        // column 2 lands in cell 6.
        const int dx = lx <= 5 ? zoomSource - part.width() : 0;
        const int dy = ly <= 5 ? zoomSource - part.height() : 0;
        QPainter zoomPainter(&zoom);
        zoomPainter.drawPixmap(QRect(dx * zoomFactor, dy * zoomFactor, part.width() * zoomFactor,
                                     part.height() * zoomFactor),
                               part);
    }
    painter.drawImage(lx + 10, ly + 10, zoom);

    QPen marker(markerColor, 8);
    marker.setCapStyle(Qt::FlatCap);
    painter.setPen(marker);
    // The four bars run along the centre lines at lx + 62 and ly + 62 and stop at 58 and 66. That
    // leaves the centre cell, which covers lx + 58 to lx + 66, visible between them.
    painter.drawLine(lx + 62, ly + 10, lx + 62, ly + 58);
    painter.drawLine(lx + 62, ly + 66, lx + 62, ly + 114);
    painter.drawLine(lx + 10, ly + 62, lx + 58, ly + 62);
    painter.drawLine(lx + 66, ly + 62, lx + 114, ly + 62);

    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // Drawn from lx + 9 over 104 pixels, the one-pixel frame hugs the zoom image at lx + 10 to lx
    // + 113.
    painter.drawRect(lx + 9, ly + 9, 104, 104);
}

QRect SelectRegionLabel::pixels(const QRect& rect) const
{
    return ScreenSource::deviceRect(rect, picture.devicePixelRatio());
}

QRect SelectRegionLabel::windowAt(const QPoint& p) const
{
    // The first match wins, so with areas listed topmost first, overlapping windows yield the
    // topmost one.
    for (const QRect& area : windowAreas)
        if (area.contains(p))
            return area;
    return {};
}

void SelectRegionLabel::paintWindowHighlight(QPainter& painter)
{
    // Inside the window, so the frame marks exactly what a click takes.
    const int inset = windowFrameWidth / 2;
    painter.setPen(
        QPen(windowFrame, windowFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(hoveredWindow.adjusted(inset, inset, -inset - 1, -inset - 1));
}

void SelectRegionLabel::paintHandles(QPainter& painter, const QSize& size)
{
    // Saved and restored so paint() keeps its black pen and empty brush.
    painter.save();
    painter.setPen(QPen(outlineColor, 1));
    painter.setBrush(Qt::white);
    for (const QRect& handle : handles)
        painter.drawRect(handle.adjusted(0, 0, -1, -1));
    paintBox(painter, sizeBox(size), sizeText(), size);
    paintBox(painter, keysBox(size), keysText(), size);
    painter.restore();
}

void SelectRegionLabel::paintBox(QPainter& painter, const QRect& box, const QString& text,
                                 const QSize& size)
{
    // A null box means the box is not shown.
    if (box.isNull())
        return;
    const QRect rect = selection();
    painter.save();
    // The same font that sizeBox and keysBox measured the box with, so the text fits it.
    painter.setFont(hintFont(rect.left(), rect.top(), size));
    painter.setBrush(hintFill);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

QString SelectRegionLabel::sizeText() const
{
    const QSize selected = pixels(selection()).size();
    return QStringLiteral("%1 \u00d7 %2").arg(selected.width()).arg(selected.height());
}

QString SelectRegionLabel::keysText()
{
    return QCoreApplication::translate("SelectRegionLabel", "Enter - accept, Esc - cancel");
}

QRect SelectRegionLabel::besideSelection(const QSize& box, bool below, const QRect& avoid,
                                         const QSize& size) const
{
    // A box above or below goes first, so both sides are measured against the screen that holds
    // the selection's top-left.
    constexpr int gap = 4;
    const QRect rect = selection();
    // The outline is drawn one pixel right of and below the box.
    const QRect area = screenAt(rect.left(), rect.top(), size).area.adjusted(0, 0, -1, -1);
    QRect out(QPoint(rect.left(), 0), box);
    const int above = rect.top() - gap - box.height();
    const int under = rect.bottom() + gap + 1;
    const bool roomAbove = above >= area.top();
    const bool roomBelow = under + box.height() - 1 <= area.bottom();
    // The size box (below false) tries above, then below, then inside at the top; the keys box
    // tries below, then above, then inside at the bottom. E.g. top 10, box height 20: above = -14
    // leaves no room above.
    if (below ? roomBelow : !roomAbove && roomBelow)
        out.moveTop(under);
    else if (roomAbove)
        out.moveTop(above);
    else // the selection fills the screen's height: inside it
        out.moveTop(below ? rect.bottom() - gap - box.height() + 1 : rect.top() + gap);
    // The keys box steps right past the size box when they would overlap.
    if (out.intersects(avoid))
        out.moveLeft(avoid.right() + gap + 1);
    // Clamping right before left and bottom before top keeps the top-left on screen when the box
    // is larger than the screen.
    out.moveRight(qMin(out.right(), area.right()));
    out.moveLeft(qMax(out.left(), area.left()));
    out.moveBottom(qMin(out.bottom(), area.bottom()));
    out.moveTop(qMax(out.top(), area.top()));
    return out;
}

namespace {
QSize boxFor(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    // Ten pixels of width and four of height around the text.
    return {metrics.horizontalAdvance(text) + 10, metrics.height() + 4};
}
} // namespace

QRect SelectRegionLabel::sizeBox(const QSize& size) const
{
    if (!selecting)
        return {};
    const QRect rect = selection();
    return besideSelection(boxFor(hintFont(rect.left(), rect.top(), size), sizeText()), false,
                           QRect(), size);
}

QRect SelectRegionLabel::keysBox(const QSize& size) const
{
    if (!adjusting)
        return {};
    const QRect rect = selection();
    return besideSelection(boxFor(hintFont(rect.left(), rect.top(), size), keysText()), true,
                           sizeBox(size), size);
}

QString SelectRegionLabel::hintText() const
{
    const QString modifier = QSysInfo::productType() == QLatin1String("osx")
                                 ? QStringLiteral("Cmd")
                                 : QStringLiteral("Ctrl");
    // Four lines either way; hintBox sizes the box for exactly four.
    if (pickWindows)
        return QCoreApplication::translate("QLabel", "Click a window to capture it\n"
                                                     "Or select region.\n"
                                                     "%1+C - to copy color\n"
                                                     "%1+L - on/off loupe")
            .arg(modifier);
    return QCoreApplication::translate("QLabel", "Just click to capture fullscreen\n"
                                                 "Or select region.\n"
                                                 "%1+C - to copy color\n"
                                                 "%1+L - on/off loupe")
        .arg(modifier);
}

SelectRegionLabel::Screen SelectRegionLabel::screenAt(int ex, int ey, const QSize& size) const
{
    // The first screen holding the point wins. Outside all of them, or with none listed, the whole
    // overlay counts as one screen at 96 dpi.
    for (const Screen& screen : screens)
        if (screen.area.contains(ex, ey))
            return screen;
    Screen whole;
    whole.area = QRect(QPoint(0, 0), size);
    return whole;
}

int SelectRegionLabel::hintPixelSize(qreal dpi)
{
    // E.g. 96 dpi gives 13.3, rounded to 13; 144 dpi gives 20; 72 dpi gives 10, raised to 13.
    return qMax(13, qRound(10 * dpi / 72));
}

QFont SelectRegionLabel::hintFont(int ex, int ey, const QSize& size) const
{
    QFont font(QStringLiteral("monospace"));
    font.setPixelSize(hintPixelSize(screenAt(ex, ey, size).dpi));
    return font;
}

QRect SelectRegionLabel::hintBox(int ex, int ey, const QSize& size) const
{
    const QFontMetrics metrics(hintFont(ex, ey, size));
    int m = 0;
    for (const QString& line : hintText().split(QLatin1Char('\n')))
        m = qMax(m, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.height();
    // Up and left of the pointer; where that leaves the screen, right of or
    // below it; never outside the screen.
    QRect box(ex - m - 14, ey - 4 * lineHeight - 9, m + 7, 4 * lineHeight + 5);
    const QRect area = screenAt(ex, ey, size).area;
    // Like besideSelection, right and bottom go first, so the top-left wins when the box is too
    // large.
    const auto keepOnScreen = [&area](QRect* r) {
        r->moveRight(qMin(r->right(), area.right()));
        r->moveBottom(qMin(r->bottom(), area.bottom()));
        r->moveLeft(qMax(r->left(), area.left()));
        r->moveTop(qMax(r->top(), area.top()));
    };
    if (box.left() < area.left())
        box.moveLeft(ex + 8);
    if (box.top() < area.top())
        box.moveTop(ey + 5);
    keepOnScreen(&box);
    // Nor over the loupe: beside it, or else below it.
    if (loupeVisible) {
        bool hint = true;
        const QPoint anchor = loupeAnchor(ex, ey, size.width(), size.height(), true, &hint);
        // The box that marks() also counts as the loupe's area.
        const QRect loupe(anchor, QSize(124, 130));
        if (box.intersects(loupe)) {
            box.moveLeft(loupe.right() + 5);
            keepOnScreen(&box);
        }
        // When moving right did not clear the loupe, for instance after clamping at the screen's
        // edge, the box goes below it.
        if (box.intersects(loupe)) {
            box.moveTop(loupe.bottom() + 5);
            keepOnScreen(&box);
        }
    }
    return box;
}

void SelectRegionLabel::paintHint(QPainter& painter, int ex, int ey, const QSize& size)
{
    const QRect box = hintBox(ex, ey, size);
    painter.setFont(hintFont(ex, ey, size));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(hintFill);
    painter.drawRect(box);
    // The text starts 4 pixels right of and 2 below the box's corner.
    painter.drawText(QRect(box.topLeft() + QPoint(4, 2), box.size()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, hintText());
}

QRegion SelectRegionLabel::marks(const QSize& size) const
{
    constexpr int spare = 4;
    const int ex = endPoint.x(), ey = endPoint.y();
    const int w = size.width(), h = size.height();
    QRegion area;
    // Strips nine pixels wide around each crosshair line.
    area += QRect(ex - spare, 0, 2 * spare + 1, h);
    area += QRect(0, ey - spare, w, 2 * spare + 1);
    bool hint = true;
    const QPoint anchor = loupeAnchor(ex, ey, w, h, loupeVisible, &hint);
    if (loupeVisible)
        area += QRect(anchor.x(), anchor.y(), 124 + spare, 130 + 2 * spare);
    if (selecting) {
        if (sizeShown)
            area += sizeBox(size).adjusted(-spare, -spare, spare, spare);
        // A ring from 4 pixels outside the selection to 4 inside it, plus one at the right and
        // bottom for the outline.
        const QRect outer = selection().adjusted(-spare, -spare, spare + 1, spare + 1);
        area +=
            QRegion(outer).subtracted(outer.adjusted(2 * spare, 2 * spare, -2 * spare, -2 * spare));
    } else if (hint) {
        area += hintBox(ex, ey, size).adjusted(-2 * spare, -2 * spare, 2 * spare, 2 * spare);
    }
    // Clipped to the overlay, since the boxes and strips near an edge reach past it.
    return area.intersected(QRect(QPoint(0, 0), size));
}
