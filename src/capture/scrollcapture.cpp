// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/scrollcapture.h"

#include "platform/platform.h"
#include "platform/screensource.h"
#include "platform/scrollinput.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

// How often the area is grabbed while its content settles.
constexpr int pollMs = 30;
// A wheel turn the content does not follow within this time: the end.
constexpr int moveWaitMs = 1000;
// Content that keeps changing (an animation) is taken as it is after this.
constexpr int settleWaitMs = 2000;
// Each step scrolls about this part of the area's height: enough overlap
// with the frame before to find the shift however the view is framed.
constexpr double stepShare = 0.4;

} // namespace

ScrollCapture::ScrollCapture(const QRect& area, int maxHeight, QObject* parent)
    : ScrollSession(parent), area(area), stitcher(maxHeight)
{
    timer.setInterval(pollMs);
    connect(&timer, &QTimer::timeout, this, &ScrollCapture::poll);
}

ScrollCapture::~ScrollCapture() = default;

QImage ScrollCapture::grab() const
{
    QImage frame = Platform::screen()->grab(area);
    if (frame.isNull())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            frame =
                screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    return frame.convertToFormat(QImage::Format_RGB32);
}

void ScrollCapture::start()
{
    pointerBefore = QCursor::pos();
    // The pointer rests in the area so that the wheel turns there, away
    // from the edges where fixed bars sit.
    Platform::scrollInput()->movePointer(area.center());
    moved = true;
    waited.start();
    timer.start();
}

void ScrollCapture::stop()
{
    finish(QString());
}

void ScrollCapture::poll()
{
    const QImage frame = grab();
    if (frame.isNull())
        return finish(tr("The screen could not be read."));
    if (!taken.isNull() && frame == taken && !candidate.isNull() && candidate == taken) {
        // Nothing moved since the wheel turned.
        if (waited.elapsed() >= moveWaitMs)
            return finish(QString());
        return;
    }
    // Two grabs in a row that agree: the content has settled.
    const bool settled = frame == candidate || waited.elapsed() >= settleWaitMs;
    candidate = frame;
    if (settled)
        frameSettled(frame);
}

void ScrollCapture::frameSettled(const QImage& frame)
{
    using Step = ScrollStitcher::Step;
    const bool first = taken.isNull();
    const Step step = stitcher.add(frame);
    switch (step) {
    case Step::Unchanged:
        return finish(QString());
    case Step::NoOverlap:
        return finish(tr("The content moved too far to be joined without a gap: the picture "
                         "ends where it was certain."));
    case Step::Full:
        emit progress(stitcher.height());
        return finish(tr("The picture reached its height limit."));
    case Step::Added:
        break;
    }
    taken = frame;
    emit progress(stitcher.height());
    if (!first && clicksSent > 0 && stitcher.lastShift() > 0) {
        // Pixels per notch, as this program scrolls: the next step is sized
        // from what the last one did.
        const double perClick = double(stitcher.lastShift()) / clicksSent;
        clicks = std::max(1, int(area.height() * stepShare / perClick));
    }
    scroll();
}

void ScrollCapture::scroll()
{
    clicksSent = clicks;
    Platform::scrollInput()->scrollDown(area.center(), clicks);
    waited.restart();
}

void ScrollCapture::finish(const QString& reason)
{
    if (done)
        return;
    done = true;
    timer.stop();
    if (moved)
        Platform::scrollInput()->movePointer(pointerBefore);
    emit finished(stitcher.take(), reason);
}
