// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/scrollsession.h"
#include "capture/scrollstitcher.h"

#include <QRect>

class ScreenCastFrames;

// A scrolling capture where this program cannot turn the wheel over other
// windows (Wayland): the user scrolls by hand while the screen cast's
// frames of the rectangle are joined as they come, until the user stops
// it, the picture is as tall as allowed, or a frame no longer joins the
// one before (the view jumped too far, or back up).
class ManualScrollCapture : public ScrollSession {
    Q_OBJECT
public:
    // area: desktop coordinates; maxHeight: the tallest picture (0: no limit).
    ManualScrollCapture(const QRect& area, int maxHeight, QObject* parent = nullptr);
    ~ManualScrollCapture() override;

    // Whether this kind of capture can run on this desktop.
    static bool available();

    // The kinds of source the desktop offers (PortalScreenCast::Source
    // bits): a screen, cut to the area, by default; a window is joined
    // whole.
    void setSources(uint kinds);

    void start() override;
    void stop() override;
    int height() const override { return stitcher.height(); }

private:
    void frameArrived(const QImage& frame);
    void finish(const QString& reason);

    QRect area;
    ScrollStitcher stitcher;
    ScreenCastFrames* frames;
    // A frame was joined to the one before it.
    bool joined = false;
    bool done = false;
};
