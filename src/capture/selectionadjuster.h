// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QVector>

// The selection after the release when it stays adjustable: eight handles
// resize it, a drag inside moves it, the arrow keys nudge it. Rectangles
// are in overlay coordinates and always kept inside bounds.
class SelectionAdjuster {
public:
    enum Part {
        None,
        Inside,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        BottomLeft,
        Left
    };

    static constexpr int handleSize = 7;

    SelectionAdjuster() = default;
    SelectionAdjuster(const QRect& selection, const QRect& bounds)
        : rect(selection.intersected(bounds)), bounds(bounds)
    {
    }

    QRect selection() const { return rect; }
    // The eight handles, corners first.
    QVector<QRect> handles() const;
    // What a press at p takes hold of.
    Part partAt(const QPoint& p) const;

    // Starts dragging part from the press point; then each pointer position.
    void press(Part part, const QPoint& at);
    void dragTo(const QPoint& at);
    // Moves by (dx, dy), staying inside the bounds.
    void nudge(int dx, int dy);

private:
    QRect rect;
    QRect bounds;
    Part held = None;
    QPoint pressedAt;
    QRect atPress;
};
