// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The small window beside a running scrolling capture: how tall the
// picture is so far (and, where the user scrolls by hand, that they
// should), and a button (or Escape) that ends it with what was taken.
class ScrollCaptureBar : public QWidget {
    Q_OBJECT
public:
    explicit ScrollCaptureBar(QWidget* parent = nullptr);

    // Places the bar next to area (desktop coordinates), outside it where
    // the screen has room, over its top right corner where not; gives the
    // bar's place.
    QRect placeBeside(const QRect& area);
    void setHeight(int pixels);
    // The user scrolls the view: the bar says so beside the count.
    void askToScroll();

signals:
    void stopRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* hint;
    QLabel* counter;
    QPushButton* stopButton;
};
