// SPDX-License-Identifier: GPL-3.0-or-later
// "zorvane capture full --raw > file" from a shell, alone and handed to a
// running copy, next to the peers' full-desktop commands when they are
// installed (flameshot full --raw, ksnip -f -p), at 1920x1080 and
// 3840x2160 on a desktop of flat areas, gradients and fine detail. Wall
// time of the whole command, median of several runs after a warm-up.
// Prints figures only:
//   build/bench/bin/cli_bench [path/to/zorvane]
#include "xvfbdisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Each command runs one more time than this: timeCommand drops the first run as a warm-up, so the
// median is the fourth of seven sorted times.
constexpr int runs = 7;

// Something like a desktop: flat panels, gradients and a band of detail.
void paintRoot(const QString& display)
{
    xcb_connection_t* c = xcb_connect(qPrintable(display), nullptr);
    if (xcb_connection_has_error(c))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The picture is written in bands of 16 rows so that each put-image request stays small; at
    // 1920x1080 that makes 67 full bands and a last one of 8 rows (1080 = 67 × 16 + 8).
    const int w = screen->width_in_pixels, h = screen->height_in_pixels;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, uint16_t(w), uint16_t(h));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    const int band = 16;
    // One band's buffer is reused for every band; a short last band fills only its first n × w
    // entries.
    QVector<quint32> rows(w * band);
    for (int top = 0; top < h; top += band) {
        const int n = std::min(band, h - top);
        for (int y = top; y < top + n; ++y)
            for (int x = 0; x < w; ++x) {
                quint32 p;
                // Tiles of 240 × 180 pick the kind of pixel: with x = 0, y = 0 the sum is 0, a
                // flat panel; with x = 240, y = 0 it is 1, a gradient in the first 120 rows of the
                // tile and detail in the last 60.
                if ((x / 240 + y / 180) % 3 == 0)
                    p = 0x303840; // a flat panel
                else if (y % 180 < 120)
                    p = quint32(((x * 255 / w) << 16) | ((y * 255 / h) << 8) | 0x80); // gradient
                else
                    p = quint32((x * 7 + y * 13) % 251 * 0x010101); // text-like detail
                rows[(y - top) * w + x] = p;
            }
        // The byte count takes four bytes per pixel, the 32-bit unit a 24-bit Z-pixmap is stored
        // in.
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(w), uint16_t(n), 0,
                      int16_t(top), 0, screen->root_depth, uint32_t(w * n * 4),
                      reinterpret_cast<const uint8_t*>(rows.constData()));
    }
    // The pixmap becomes the root's background and the clear repaints the whole root with it, so
    // every capture reads this pattern rather than a plain colour.
    xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(c, 0, screen->root, 0, 0, 0, 0);
    // The round trip makes the server finish all queued drawing before the connection closes, so
    // the desktop is complete before any command is timed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// A non-empty failure means the other fields were never filled; bytes is the size of the output
// file after the last run.
struct Timing {
    double medianMs = 0;
    double minMs = 0;
    qint64 bytes = 0;
    QString failure;
};

// Every run deletes outFile first, so the size read at the end comes from the last run alone; with
// an empty stdoutFile the command's standard output is thrown away and it must write outFile
// itself.
Timing timeCommand(const QProcessEnvironment& env, const QString& program, const QStringList& args,
                   const QString& stdoutFile, const QString& outFile)
{
    Timing t;
    QVector<double> ms;
    for (int i = 0; i <= runs; ++i) {
        QFile::remove(outFile);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(stdoutFile.isEmpty() ? QProcess::nullDevice() : stdoutFile);
        p.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        p.start(program, args);
        // A run over 60 seconds or with a non-zero exit status ends the whole timing at once; the
        // process is killed and reaped so it does not stay on the display.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            t.failure = QStringLiteral("failed (status %1)").arg(p.exitCode());
            p.kill();
            p.waitForFinished();
            return t;
        }
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (i > 0) // the first run warms the caches
            ms << elapsed;
    }
    std::sort(ms.begin(), ms.end());
    // With seven kept times, index 3 is the middle one.
    t.medianMs = ms.at(ms.size() / 2);
    t.minMs = ms.first();
    t.bytes = QFileInfo(outFile).size();
    return t;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString zorvane = argc > 1
                                ? QString::fromLocal8Bit(argv[1])
                                : QCoreApplication::applicationDirPath() + "/../../bin/zorvane";
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        std::printf("load average %.2f; wall time of the whole command, median of %d (min)\n",
                    load[0], runs);
    for (const QString& size : {QStringLiteral("1920x1080"), QStringLiteral("3840x2160")}) {
        XvfbDisplay display;
        if (!display.start(size + QStringLiteral("x24"))) {
            std::printf("%s: Xvfb did not start\n", qPrintable(size));
            continue;
        }
        paintRoot(display.name());
        QTemporaryDir home;
        // Each display gets a fresh home, settings, runtime and temporary folder, so neither a
        // running copy nor settings carry over between sizes.
        for (const char* dir : {"home", "config/Zorvane", "runtime", "tmp"})
            QDir(home.path()).mkpath(QString::fromLatin1(dir));
        // The runtime folder is kept owner-only, as the XDG runtime directory rules ask.
        QFile::setPermissions(home.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile conf(home.filePath("config/Zorvane/Zorvane.conf"));
        if (conf.open(QIODevice::WriteOnly))
            conf.write("[General]\nanalytics_url=http://127.0.0.1:9/collect\n"
                       "api_url=http://127.0.0.1:9/api/\npush_url=http://127.0.0.1:9/push/\n"
                       "site_url=http://127.0.0.1:9/\nbroker_url=http://127.0.0.1:9/\n");
        // Closed before any program starts, so the settings are on disk when it reads them.
        conf.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display.name());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", home.filePath("home"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        env.insert("TMPDIR", home.filePath("tmp"));
        // Without a session bus address the programs cannot reach the desktop session of whoever
        // runs the benchmark.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        const QString out = home.filePath("tmp/shot.png");

        struct Row {
            QString name;
            Timing timing;
        };
        QVector<Row> rows;
        const QStringList ours{"capture", "full", "--raw"};
        rows.append(
            {"zorvane capture full --raw (alone)", timeCommand(env, zorvane, ours, out, out)});

        // The same handed to a running copy over the instance channel.
        QProcess running;
        running.setProcessEnvironment(env);
        running.setStandardOutputFile(QProcess::nullDevice());
        running.setStandardErrorFile(QProcess::nullDevice());
        running.start(zorvane, QStringList());
        QElapsedTimer wait;
        wait.start();
        // Waits up to 10 seconds for the instance socket named after the user id; if it never
        // shows, the runs go ahead anyway.
        while (!QFileInfo::exists(home.filePath("runtime/zorvane-%1.socket").arg(getuid())) &&
               wait.elapsed() < 10000)
            QThread::msleep(20);
        rows.append({"zorvane capture full --raw (running copy)",
                     timeCommand(env, zorvane, ours, out, out)});
        // Stopped before the peers run, so they do not share the display with it.
        running.terminate();
        running.waitForFinished(5000);

        const QString flameshot = QStandardPaths::findExecutable("flameshot");
        if (!flameshot.isEmpty())
            rows.append(
                {"flameshot full --raw", timeCommand(env, flameshot, {"full", "--raw"}, out, out)});
        else
            rows.append({"flameshot full --raw", Timing{0, 0, 0, "not installed"}});
        const QString ksnip = QStandardPaths::findExecutable("ksnip");
        if (!ksnip.isEmpty())
            rows.append({"ksnip -f -p FILE", timeCommand(env, ksnip, {"-f", "-p", out}, {}, out)});
        else
            rows.append({"ksnip -f -p FILE", Timing{0, 0, 0, "not installed"}});

        for (const Row& row : rows) {
            if (!row.timing.failure.isEmpty())
                std::printf("%-10s %-44s %s\n", qPrintable(size), qPrintable(row.name),
                            qPrintable(row.timing.failure));
            else
                std::printf("%-10s %-44s %7.1f ms (min %6.1f)  PNG %6.2f MB\n", qPrintable(size),
                            qPrintable(row.name), row.timing.medianMs, row.timing.minMs,
                            row.timing.bytes / 1048576.0);
        }
        std::fflush(stdout);
    }
    return 0;
}
