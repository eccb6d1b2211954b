// SPDX-License-Identifier: GPL-3.0-or-later
// How long after `xdotool key Print` the selection overlay is on the screen,
// measured from outside the application by probing root-window pixels, next
// to how long `xwd -root` takes to read the same screen; and the resident
// memory of the application while the overlay is open. Prints figures only.
#include "benchdisplay.h"
#include "procstatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

constexpr int runs = 9;
// The window capture's hover: a window of our own on the desktop, Alt+Print,
// then the pointer moved onto it until the overlay outlines it (the
// outline's blue at its left edge), each time from outside it where the
// outline is gone again.
double hoverMs(Display& display)
{
    const xcb_window_t window = xcb_generate_id(display.connection);
    const QRect area(display.width / 4, display.height / 4, display.width / 3, display.height / 3);
    const quint32 values[] = {0xffffff};
    xcb_create_window(display.connection, XCB_COPY_FROM_PARENT, window, display.root,
                      int16_t(area.x()), int16_t(area.y()), uint16_t(area.width()),
                      uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(display.connection, window);
    std::free(xcb_get_input_focus_reply(display.connection, xcb_get_input_focus(display.connection),
                                        nullptr));
    const auto move = [&](int x, int y) {
        xdotool(display.name, {"mousemove", QString::number(x), QString::number(y)});
    };
    // The outline's blue (40, 130, 230): its green channel, at a row away
    // from the crosshair.
    const int probeY = area.top() + area.height() / 4;
    const auto outlined = [&] { return display.probe(area.left() + 1, probeY) == 130; };
    QVector<double> hovers;
    move(10, 10);
    QThread::msleep(200);
    xdotool(display.name, {"key", "alt+Print"});
    if (waitUntil([&] { return display.overlayShown(); }, 10000)) {
        for (int i = 0; i < runs; ++i) {
            move(10 + i, 10);
            if (!waitUntil([&] { return !outlined(); }, 5000))
                break;
            QElapsedTimer timer;
            timer.start();
            move(area.center().x() + i, area.center().y());
            if (!waitUntil(outlined, 5000))
                break;
            hovers << timer.nsecsElapsed() / 1e6;
        }
    }
    xdotool(display.name, {"key", "Escape"});
    waitUntil([&] { return display.desktopShown() || !display.overlayShown(); }, 5000);
    xcb_destroy_window(display.connection, window);
    xcb_flush(display.connection);
    return median(hovers);
}

struct Figures {
    double overlayMs = 0;
    double xwdMs = 0;
    double overlayMinMs = 0;
    double xwdMinMs = 0;
    double moveMs = 0;
    double hoverMs = 0;
    long rssKiB = 0;
    bool ok = false;
};

Figures measure(const QString& size, const QString& app, bool withoutGl = false)
{
    Figures figures;
    Display display;
    if (!display.start(size)) {
        std::printf("%s: Xvfb did not start\n", qPrintable(size));
        return figures;
    }
    QTemporaryDir home;
    QProcessEnvironment env = privateEnvironment(home.path(), display.name);
    if (withoutGl)
        env.insert("QT_XCB_GL_INTEGRATION", "none");

    QProcess zorvane;
    zorvane.setProcessEnvironment(env);
    zorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zorvane.setStandardOutputFile(QProcess::nullDevice());
    zorvane.start(app, QStringList());
    if (!zorvane.waitForStarted(5000)) {
        std::printf("%s: %s did not start\n", qPrintable(size), qPrintable(app));
        return figures;
    }

    // Warm-up: the first Print that opens the overlay (the hotkey exists
    // once the application has finished starting).
    bool warm = false;
    for (int attempt = 0; attempt < 40 && !warm; ++attempt) {
        xdotool(display.name, {"key", "Print"});
        warm = waitUntil([&] { return display.overlayShown(); }, 500);
    }
    if (!warm) {
        std::printf("%s: the overlay never appeared\n", qPrintable(size));
        return figures;
    }
    xdotool(display.name, {"key", "Escape"});
    waitUntil([&] { return display.desktopShown(); }, 5000);

    QVector<double> overlay, xwd;
    long rss = 0;
    for (int i = 0; i < runs; ++i) {
        QThread::msleep(200); // let the previous overlay be deleted
        QElapsedTimer timer;
        timer.start();
        xdotool(display.name, {"key", "Print"});
        if (!waitUntil([&] { return display.overlayShown(); }, 10000)) {
            std::printf("%s: run %d timed out\n", qPrintable(size), i + 1);
            return figures;
        }
        overlay << timer.nsecsElapsed() / 1e6;
        rss = std::max(rss, long(ProcStatus::kb("VmRSS:", zorvane.processId())));
        xdotool(display.name, {"key", "Escape"});
        waitUntil([&] { return display.desktopShown(); }, 5000);
    }
    // The crosshair following the pointer: a move, until the vertical line
    // through the new position shows at the top of the screen.
    QVector<double> moves;
    QThread::msleep(200);
    xdotool(display.name, {"key", "Print"});
    if (waitUntil([&] { return display.overlayShown(); }, 10000)) {
        const int outline = 100; // the crosshair's grey
        for (int i = 0; i < runs; ++i) {
            const int x = display.width / 3 + 7 * i;
            QElapsedTimer timer;
            timer.start();
            xdotool(display.name,
                    {"mousemove", QString::number(x), QString::number(display.height / 2)});
            if (!waitUntil([&] { return display.probe(x, 2) == outline; }, 5000))
                break;
            moves << timer.nsecsElapsed() / 1e6;
        }
    }
    xdotool(display.name, {"key", "Escape"});
    waitUntil([&] { return display.desktopShown(); }, 5000);
    figures.hoverMs = hoverMs(display);

    xwdMs(display.name); // warm-up
    for (int i = 0; i < runs; ++i)
        xwd << xwdMs(display.name);

    zorvane.terminate();
    zorvane.waitForFinished(5000);
    figures.overlayMs = median(overlay);
    figures.xwdMs = median(xwd);
    figures.overlayMinMs = *std::min_element(overlay.begin(), overlay.end());
    figures.xwdMinMs = *std::min_element(xwd.begin(), xwd.end());
    figures.rssKiB = rss;
    figures.moveMs = median(moves);
    figures.ok = true;
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString zorvane = argc > 1
                                ? QString::fromLocal8Bit(argv[1])
                                : QCoreApplication::applicationDirPath() + "/../../bin/zorvane";
    std::printf("Print -> overlay drawn (median of %d after a warm-up) vs xwd -root\n", runs);
    // Both figures include starting a process (xdotool, xwd); on a busy
    // machine compare them in the same run only.
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        std::printf("load average %.2f\n", load[0]);
    for (const QString& size : {QStringLiteral("1920x1080"), QStringLiteral("3840x2160")}) {
        const Figures f = measure(size, zorvane);
        if (!f.ok)
            continue;
        std::printf("%-10s overlay %6.1f ms (min %.1f)   xwd %6.1f ms (min %.1f)   ratio %.2f "
                    "(target <= 1.30)   RSS with overlay open %.1f MB%s   "
                    "pointer move -> crosshair %.1f ms   pointer move -> window outlined %.1f ms\n",
                    qPrintable(size), f.overlayMs, f.overlayMinMs, f.xwdMs, f.xwdMinMs,
                    f.overlayMs / f.xwdMs, f.rssKiB / 1024.0,
                    size.startsWith("3840") ? " (target <= 75 MB)" : "", f.moveMs, f.hoverMs);
        std::fflush(stdout);
    }
    // The toolkit loads its GL integration (with the system's GL driver)
    // for the first window unless told not to; that is most of the memory
    // beyond the two desktop-sized buffers.
    const Figures raster = measure(QStringLiteral("3840x2160"), zorvane, true);
    if (raster.ok)
        std::printf("3840x2160  without the GL integration: overlay %.1f ms, RSS %.1f MB\n",
                    raster.overlayMs, raster.rssKiB / 1024.0);
    return 0;
}
