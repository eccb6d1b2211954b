// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QRasterWindow>
#include <QRect>

// A window of the test's own with known contents, placed by the window
// manager with its frame: a pattern in which every pixel differs from its
// neighbours, or one plain colour that can change.
class TargetWindow : public QRasterWindow {
public:
    TargetWindow(const QString& title, const QRect& geometry);

    // The pattern the window shows at its size.
    QImage pattern() const;
    void setColour(const QColor& colour);

    // The client area and the frame as the X server and the window manager
    // report them (xwininfo, _NET_FRAME_EXTENTS); empty until mapped.
    QRect clientOnScreen() const;
    QRect frameOnScreen() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour;
};
