// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

// A see-through window over one whole screen that draws only the outline
// around the recorded rectangle (outside it, so that the outline is not
// recorded) and takes no input: clicks and keys reach the windows below.
class AreaFrameWindow : public QWidget {
    Q_OBJECT
public:
    // The outline's width, outside the rectangle on every side.
    static constexpr int edge = 5;

    explicit AreaFrameWindow(QScreen* screen);

    QScreen* coveredScreen() const { return screen; }
    // The recorded rectangle in desktop coordinates.
    void setArea(const QRect& area);
    QRect area() const { return recorded; }
    // Full screen on its screen.
    void showOnScreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QPointer<QScreen> screen;
    QRect recorded;
};
