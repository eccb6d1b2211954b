// SPDX-License-Identifier: GPL-3.0-or-later
// From the release of a region drag on the overlay to the editor window on
// the screen showing the picture: "zorvane --capture-region" with the
// program running in the background, next to "ksnip -r" where installed,
// at 1920x1080 and 3840x2160. The desktop is grey with a magenta block;
// the region is dragged over the block, as a person drags (press, moves
// with pauses, release), and the editor counts as shown once magenta is
// read back from inside a window that is not the overlay. Medians of 6
// after a warm-up, all in one run: compare figures of the same run only.
// The release itself goes through xdotool, the same few milliseconds for
// every program. Prints figures only:
//   build/bench/bin/release_bench [path/to/zorvane]
#include "benchdisplay.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int runs = 6;
const QRect block(100, 150, 800, 500);

struct Tool {
    QString label;
    QString program;
    QStringList trigger;
    // The program kept running, to which the trigger hands the request.
    bool background = false;
};

// The desktop: grey, with the magenta block the region is dragged over.
void paintDesktop(Display& display)
{
    xcb_connection_t* c = display.connection;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, display.root, display.width, display.height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const quint32 greyPixel[] = {quint32(grey << 16 | grey << 8 | grey)};
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, greyPixel);
    const xcb_rectangle_t all{0, 0, quint16(display.width), quint16(display.height)};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &all);
    const quint32 magenta[] = {0xff00ffu};
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, magenta);
    const xcb_rectangle_t r{qint16(block.x()), qint16(block.y()), quint16(block.width()),
                            quint16(block.height())};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &r);
    const quint32 back[] = {pixmap};
    xcb_change_window_attributes(c, display.root, XCB_CW_BACK_PIXMAP, back);
    xcb_clear_area(c, 0, display.root, 0, 0, 0, 0);
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, pixmap);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool magentaAt(Display& display, int x, int y)
{
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        display.connection,
        xcb_get_image(display.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, display.root, x, y, 1, 1,
                      ~0u),
        nullptr);
    if (!reply)
        return false;
    const quint8* p = xcb_get_image_data(reply); // blue, green, red
    const bool magenta = p[2] > 230 && p[1] < 30 && p[0] > 230;
    std::free(reply);
    return magenta;
}

// A shown top-level window smaller than the screen with magenta inside.
bool editorShowsThePicture(Display& display)
{
    xcb_connection_t* c = display.connection;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(c, xcb_query_tree(c, display.root), nullptr);
    if (!tree)
        return false;
    bool found = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = xcb_query_tree_children_length(tree) - 1; i >= 0 && !found; --i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            c, xcb_get_window_attributes(c, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable)
            continue;
        xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
        if (!g)
            continue;
        const QRect place(g->x, g->y, g->width, g->height);
        std::free(g);
        if (place.width() >= display.width || place.width() < 300 || place.height() < 200)
            continue;
        const QRect seen = place.intersected(QRect(0, 0, display.width, display.height));
        for (int gx = 1; gx < 8 && !found; ++gx)
            for (int gy = 1; gy < 8 && !found; ++gy)
                found = magentaAt(display, seen.x() + seen.width() * gx / 8,
                                  seen.y() + seen.height() * gy / 8);
    }
    std::free(tree);
    return found;
}

void stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

// One run: the program started (in the background where it runs so), the
// overlay asked for, the block dragged over, and the time from the release
// to the editor showing it; negative when something did not appear.
double once(Display& display, const Tool& tool)
{
    QTemporaryDir home;
    const QProcessEnvironment env = privateEnvironment(home.path(), display.name);
    QProcess background, trigger;
    for (QProcess* p : {&background, &trigger}) {
        p->setProcessEnvironment(env);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
    }
    if (tool.background) {
        background.start(tool.program, QStringList());
        const QString socket = QDir(home.path()).filePath(
            QStringLiteral("runtime/zorvane-%1.socket").arg(getuid()));
        if (!waitUntil([&] { return QFile::exists(socket); }, 15000))
            return -1;
        QThread::msleep(500);
    }
    trigger.start(tool.program, tool.trigger);
    double ms = -1;
    if (waitUntil([&] { return display.coveredAtBothEnds(); }, 15000)) {
        QThread::msleep(500); // the overlay's first frames done, as a person looks first
        const QPoint from = block.topLeft() + QPoint(20, 20);
        const QPoint to = block.bottomRight() - QPoint(20, 20);
        xdotool(display.name, {"mousemove", QString::number(from.x()), QString::number(from.y())});
        QThread::msleep(50);
        xdotool(display.name, {"mousedown", "1"});
        for (int i = 1; i <= 6; ++i) {
            const QPoint at = from + (to - from) * i / 6;
            QThread::msleep(40);
            xdotool(display.name, {"mousemove", QString::number(at.x()), QString::number(at.y())});
        }
        QThread::msleep(100);
        QElapsedTimer timer;
        timer.start();
        xdotool(display.name, {"mouseup", "1"});
        if (waitUntil([&] { return editorShowsThePicture(display); }, 15000)) {
            ms = timer.nsecsElapsed() / 1e6;
            // RELEASE_BENCH_SHOT=file.xwd keeps what the screen showed then.
            const QString shot = qEnvironmentVariable("RELEASE_BENCH_SHOT");
            if (!shot.isEmpty()) {
                QProcess xwd;
                QProcessEnvironment xwdEnv = QProcessEnvironment::systemEnvironment();
                xwdEnv.insert(QStringLiteral("DISPLAY"), display.name);
                xwd.setProcessEnvironment(xwdEnv);
                xwd.setStandardOutputFile(shot);
                xwd.start(QStringLiteral("xwd"), {"-root", "-silent"});
                xwd.waitForFinished(30000);
            }
        }
    }
    stop(trigger);
    stop(background);
    waitUntil([&] { return display.probe(display.width - 2, display.height - 2) == grey; }, 5000);
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString zorvane = argc > 1
                                ? QString::fromLocal8Bit(argv[1])
                                : QCoreApplication::applicationDirPath() + "/../../bin/zorvane";
    QList<Tool> tools = {{"zorvane --capture-region", zorvane, {"--capture-region"}, true}};
    const QString baseline = qEnvironmentVariable("BASELINE");
    if (!baseline.isEmpty())
        tools << Tool{"baseline --capture-region", baseline, {"--capture-region"}, true};
    const QString ksnip = QStandardPaths::findExecutable("ksnip");
    if (!ksnip.isEmpty())
        tools << Tool{"ksnip -r", ksnip, {"-r"}, false};

    std::printf("region release -> editor window showing the picture (median of %d after a "
                "warm-up)\n",
                runs);
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        std::printf("load average %.2f\n", load[0]);
    for (const QString& size : {QStringLiteral("1920x1080"), QStringLiteral("3840x2160")}) {
        Display display;
        if (!display.start(size)) {
            std::printf("%s: Xvfb did not start\n", qPrintable(size));
            continue;
        }
        paintDesktop(display);
        double reference = 0;
        for (const Tool& tool : tools) {
            once(display, tool); // warm-up
            QVector<double> times;
            int failed = 0;
            for (int i = 0; i < runs; ++i) {
                const double ms = once(display, tool);
                if (ms < 0)
                    ++failed;
                else
                    times << ms;
            }
            if (times.isEmpty()) {
                std::printf("%-10s %-26s the editor never showed the picture\n",
                            qPrintable(size), qPrintable(tool.label));
                continue;
            }
            const double m = median(times);
            std::printf("%-10s %-26s release -> editor %7.1f ms", qPrintable(size),
                        qPrintable(tool.label), m);
            if (failed)
                std::printf("  (%d of %d runs failed)", failed, runs);
            std::printf("\n");
            std::fflush(stdout);
            if (tool.label.startsWith("ksnip"))
                reference = m;
        }
        if (reference > 0)
            std::printf("%-10s (target: zorvane's <= 0.7x ksnip's = %.1f ms)\n", qPrintable(size),
                        0.7 * reference);
    }
    return 0;
}
