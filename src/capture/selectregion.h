// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>
#include <memory>

#include "capture/selectionadjuster.h"

namespace Ui {
class SelectRegion;
}
class SelectRegionLabel;
class SelectRegionPane;
class WindowBlitter;

// The full-desktop window on which the user drags the capture rectangle over
// the frozen grab. Reports the press and release points in desktop
// coordinates, or (-1, -1), (-1, -1) when the selection is given up (Escape,
// close, any hide). Used once: it deletes itself when hidden.
// Where the window system allows, it paints itself straight into its native
// window in bands, so that no window-sized buffer is kept next to the grab.
// Where it keeps each window on one screen of its choice, this window covers
// one screen and a pane of its own covers each other one; all show the one
// desktop-wide picture and selection, and a drag may cross from one to
// another. The picture may have more pixels than the desktop has logical
// ones (its device pixel ratio): it is shown at the desktop's size, and the
// loupe and the sizes shown count its own pixels.
class SelectRegion : public QWidget {
    Q_OBJECT
public:
    explicit SelectRegion(QWidget* parent = nullptr);
    ~SelectRegion() override;

    SelectRegionLabel* label = nullptr;

    // Puts the picture on the label and the window (or windows) over the
    // rectangle of the desktop whose top-left is origin; then shows it in
    // front of everything.
    void showOver(const QPixmap& picture, const QPoint& origin);
    // Before showOver: a click takes the window under the pointer (areas in
    // desktop coordinates, the topmost first); a drag still selects.
    void pickWindows(const QVector<QRect>& areas);

signals:
    void regionSelected(QPoint p1, QPoint p2);
    // A click on a window while picking windows: its area, in desktop
    // coordinates. The overlay then hides without regionSelected.
    void windowSelected(QRect area);

public slots:
    void cancelSelect();
    void colorCopy();
    void togleLoupe();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QPaintEngine* paintEngine() const override;

private:
    friend class SelectRegionPane;
    // The pointer's events at a point of the label (desktop minus origin).
    void press(const QPoint& at);
    void moveTo(const QPoint& at);
    void release(const QPoint& at);
    void doubleClick(const QPoint& at);
    // Arrow keys and Enter on an adjustable selection; false for others.
    bool adjustKey(QKeyEvent* event);
    // The keys that work on every window of the overlay.
    void addShortcuts(QWidget* window);
    // Draws the whole overlay, or the changed part (label coordinates),
    // again on every window.
    void redraw();
    void redraw(const QRegion& changed);
    void paintBands(const QRegion& region);
    void hoverWindow(const QPoint& at, QRegion* changed);
    // The adjustable selection: shown after the release, taken by Enter, a
    // double click or Ctrl+C.
    void startAdjusting(const QRect& rect);
    void showAdjusted();
    void takeAdjusted();

    bool adjustable = false;
    SelectionAdjuster adjuster;
    bool adjusterHeld = false;

    QRect pressedWindow;
    bool picked = false;

    // The label's rectangle on the desktop, and this window's top-left in
    // the label.
    QPoint origin;
    QSize whole;
    QPoint offset;
    // The windows on the other screens.
    QVector<SelectRegionPane*> panes;

    Ui::SelectRegion* ui;
    std::unique_ptr<WindowBlitter> blitter;
};
