// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/scrollsession.h"
#include "capture/scrollstitcher.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>

// A scrolling capture of a rectangle of the desktop: grabs it, turns the
// wheel over it, grabs again once the content has settled, and joins the
// grabs as they come, until the content stops moving, the picture is as
// tall as allowed, the grabs no longer join, or it is stopped.
class ScrollCapture : public ScrollSession {
    Q_OBJECT
public:
    // area: desktop coordinates; maxHeight: the tallest picture (0: no limit).
    ScrollCapture(const QRect& area, int maxHeight, QObject* parent = nullptr);
    ~ScrollCapture() override;

    void start() override;
    void stop() override;
    int height() const override { return stitcher.height(); }

private:
    void poll();
    void scroll();
    void frameSettled(const QImage& frame);
    void finish(const QString& reason);
    QImage grab() const;

    QRect area;
    ScrollStitcher stitcher;
    QTimer timer;
    QElapsedTimer waited;
    // The last grab while waiting for the content to settle.
    QImage candidate;
    // The frame the stitcher took last.
    QImage taken;
    QPoint pointerBefore;
    int clicks = 1;
    int clicksSent = 0;
    bool moved = false;
    bool done = false;
};
