// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/manualscrollcapture.h"

#include "platform/screencastframes.h"

#include <QCoreApplication>

ManualScrollCapture::ManualScrollCapture(const QRect& area, int maxHeight, QObject* parent)
    : ScrollSession(parent), area(area), stitcher(maxHeight), frames(new ScreenCastFrames(this))
{
    connect(frames, &ScreenCastFrames::frameArrived, this, &ManualScrollCapture::frameArrived);
    connect(frames, &ScreenCastFrames::failed, this, &ManualScrollCapture::finish);
}

ManualScrollCapture::~ManualScrollCapture() = default;

bool ManualScrollCapture::available()
{
    return ScreenCastFrames::available();
}

void ManualScrollCapture::setSources(uint kinds)
{
    frames->setSources(kinds);
}

void ManualScrollCapture::start()
{
    frames->start(area);
}

void ManualScrollCapture::stop()
{
    finish(QString());
}

void ManualScrollCapture::frameArrived(const QImage& frame)
{
    using Step = ScrollStitcher::Step;
    if (done)
        return;
    switch (stitcher.add(frame)) {
    case Step::Unchanged:
        // The user has not scrolled since the last frame.
        return;
    case Step::NoOverlap:
        if (!joined) {
            // Nothing is joined yet: the view changed before the user
            // scrolled (the desktop's dialog going, the page still being
            // drawn). The new frame is where the picture starts.
            stitcher.take();
            stitcher.add(frame);
            return;
        }
        return finish(tr("The view moved too far between two frames (or back up) to be joined "
                         "without a gap: the picture ends where it was certain."));
    case Step::Full:
        joined = true;
        emit progress(stitcher.height());
        // Said as the wheel-turning capture says it.
        return finish(
            QCoreApplication::translate("ScrollCapture", "The picture reached its height limit."));
    case Step::Added:
        joined = stitcher.lastShift() > 0;
        emit progress(stitcher.height());
        return;
    }
}

void ManualScrollCapture::finish(const QString& reason)
{
    if (done)
        return;
    done = true;
    frames->stop();
    emit finished(stitcher.take(), reason);
}
