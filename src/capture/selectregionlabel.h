// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QRect>

// Shows the frozen desktop with the selection, the crosshair, the loupe and
// the usage hint. Coordinates are those of the overlay, which equal the
// image's. SelectRegion drives the fields and repaints.
class SelectRegionLabel : public QLabel {
public:
    explicit SelectRegionLabel(QWidget* parent = nullptr);

    QPoint startPoint;
    QPoint endPoint;
    bool selecting = false;
    bool loupeVisible = false;
    QColor pickedColor;

    // The pixels selected so far: from the press to the pointer, both
    // included, whichever way the drag goes.
    QRect selection() const { return QRect(startPoint, endPoint).normalized(); }

    // Where the loupe goes for the pointer at (ex, ey) in a w x h label, and
    // whether the hint is drawn with it.
    static QPoint loupeAnchor(int ex, int ey, int w, int h, bool loupe, bool* hint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintLoupe(QPainter& painter, int lx, int ly, int ex, int ey);
    void paintHint(QPainter& painter, int ex, int ey);
};
