// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QVector>

class QFont;
class QFontMetrics;
class QPainter;

// What the overlay shows: the frozen desktop with the selection, the
// crosshair, the loupe and the usage hint. Coordinates are those of the
// overlay, which equal the picture's at its device pixel ratio: the loupe
// magnifies, and the texts count, the picture's own pixels. SelectRegion drives the fields and
// has it paint the overlay, whole or a part at a time.
class SelectRegionLabel {
public:
    QPixmap picture;

    QPoint startPoint;
    QPoint endPoint;
    bool selecting = false;
    bool loupeVisible = false;
    QColor pickedColor;
    // The selection's size beside it while it is dragged.
    bool sizeShown = true;

    // A screen of the desktop in overlay coordinates, with its logical dots
    // per inch: the hint stays whole on the one that holds the pointer and
    // is written at a size readable there.
    struct Screen {
        QRect area;
        qreal dpi = 96;
    };
    // None: the whole overlay counts as one screen.
    QVector<Screen> screens;

    // Window picking: the windows' areas, the topmost first, and the one
    // under the pointer, shown undimmed in a frame until a button is pressed.
    bool pickWindows = false;
    QVector<QRect> windowAreas;
    QRect hoveredWindow;
    // The topmost window area holding p; null when none does.
    QRect windowAt(const QPoint& p) const;

    // An adjustable selection after the release: its rectangle and handles,
    // with its size always shown and a hint naming the keys that take it or
    // give it up.
    bool adjusting = false;
    QRect adjusted;
    QVector<QRect> handles;

    // The pixels selected so far: from the press to the pointer, both
    // included, whichever way the drag goes; the adjusted rectangle after it.
    QRect selection() const
    {
        return adjusting ? adjusted : QRect(startPoint, endPoint).normalized();
    }

    // Where the loupe goes for the pointer at (ex, ey) in a w x h label, and
    // whether the hint is drawn with it.
    static QPoint loupeAnchor(int ex, int ey, int w, int h, bool loupe, bool* hint);

    // Paints the overlay of the given size; only the painter's clip region
    // (or all of it without a clip) needs to come out right.
    void paint(QPainter& painter, const QSize& size);

    // Where paint() draws more than the dimmed picture: the crosshair, the
    // loupe with its texts, the hint and the edge of the selection, each
    // with a few pixels to spare. A move of the pointer changes the overlay
    // only there, before and after, and where the selection grew or shrank.
    QRegion marks(const QSize& size) const;

    // The hint's box and font for the pointer at (ex, ey) in an overlay of
    // the given size.
    QRect hintBox(int ex, int ey, const QSize& size) const;
    QFont hintFont(int ex, int ey, const QSize& size) const;
    // The hint's font size: 10 points at the screen's dots per inch, never
    // below 13 pixels.
    static int hintPixelSize(qreal dpi);

    // The box with the selection's size in the picture's pixels: above its
    // top-left corner, below it where the screen ends above, inside it where
    // both sides lack room; always whole on the screen. Null when not shown.
    QRect sizeBox(const QSize& size) const;
    QString sizeText() const;
    // The keys' hint of an adjustable selection: below it, or above it, or
    // inside at its bottom, also whole on the screen and clear of the size.
    QRect keysBox(const QSize& size) const;
    static QString keysText();

private:
    void paintLoupe(QPainter& painter, int lx, int ly, int ex, int ey);
    void paintHint(QPainter& painter, int ex, int ey, const QSize& size);
    QString hintText() const;
    // The picture's pixels that show a rectangle of the overlay.
    QRect pixels(const QRect& rect) const;
    void paintWindowHighlight(QPainter& painter);
    void paintHandles(QPainter& painter, const QSize& size);
    void paintBox(QPainter& painter, const QRect& box, const QString& text, const QSize& size);
    // The room beside the selection for a box of the given size, preferring
    // above or below it.
    QRect besideSelection(const QSize& box, bool below, const QRect& avoid,
                          const QSize& size) const;
    Screen screenAt(int ex, int ey, const QSize& size) const;
};
