// SPDX-License-Identifier: GPL-3.0-or-later
// The joining of a scrolling capture on its own: frames of a 1920-pixel
// wide view, 1000 pixels high with a fixed 60-pixel bar at its top,
// scrolled 450 pixels at a time over a page whose rows all differ, until
// the picture is 20,000 pixels tall. Prints the time per screen height
// (the view's height of picture) and the peak memory the joining adds to
// the process. Run it directly: build/bench/bin/scroll_bench
#include "capture/scrollstitcher.h"
#include "procstatus.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

namespace {

constexpr int width = 1920;
constexpr int viewHeight = 1000;
constexpr int bar = 60;
constexpr int step = 450;
constexpr int target = 20000;

// What the view shows scrolled to offset; the page exists only row by row.
void paint(QImage* frame, int offset)
{
    for (int y = 0; y < viewHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame->scanLine(y));
        const int row = offset + y - bar;
        for (int x = 0; x < width; ++x)
            line[x] = y < bar ? qRgb(30, 90, x & 0xff)
                              : qRgb((row * 7 + x) & 0xff, (row >> 4) & 0xff, (row + x * 3) & 0xff);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QImage frame(width, viewHeight, QImage::Format_RGB32);
    paint(&frame, 0);
    const qint64 before = ProcStatus::kb("VmHWM:");
    // The program's default limit, as a capture runs with it.
    ScrollStitcher stitcher(30000);
    qint64 joining = 0;
    int frames = 0;
    QElapsedTimer clock;
    for (int offset = 0; stitcher.height() < target; offset += step) {
        paint(&frame, offset);
        clock.start();
        stitcher.add(frame);
        joining += clock.nsecsElapsed();
        ++frames;
    }
    clock.start();
    const QImage picture = stitcher.take();
    const qint64 taking = clock.nsecsElapsed();
    const qint64 after = ProcStatus::kb("VmHWM:");
    const double screens = double(picture.height()) / viewHeight;
    std::printf("scroll_bench: %d frames of %dx%d joined into %dx%d\n", frames, width, viewHeight,
                picture.width(), picture.height());
    std::printf("  joining: %.1f ms per screen height (%.1f ms per frame), "
                "putting together: %.1f ms\n",
                joining / 1e6 / screens, joining / 1e6 / frames, taking / 1e6);
    std::printf("  peak memory added: %.1f MB (the picture itself: %.1f MB)\n",
                (after - before) / 1024.0, picture.sizeInBytes() / 1048576.0);
    return 0;
}
