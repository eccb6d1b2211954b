// SPDX-License-Identifier: GPL-3.0-or-later
// A region capture asked for from a second process, as the desktop entry's
// action or a shell does: exec of "zorvane --capture-region" (the program
// already running) until the overlay covers the screen, next to the peers'
// commands where installed ("ksnip -r", "flameshot gui" with its daemon
// running), and the asking process alone (exec to exit) next to xdpyinfo's
// whole run, at 1920x1080 and 3840x2160. Medians of 6 after a warm-up, all
// in one run: compare figures of the same run only. Prints figures only:
//   build/bench/bin/trigger_bench [path/to/zorvane]
#include "benchdisplay.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int runs = 6;

struct Tool {
    QString label;
    QString program;
    QStringList trigger;
    // Started once before the runs and kept (empty: none).
    QStringList daemon;
    // The asking process ends once the request is delivered (others wait
    // for the capture to end).
    bool handsOver = false;
};

struct Timing {
    double overlayMs = 0;
    double clientMs = 0;
    QString problem;
};

// Waits for the process to end; kills it after timeoutMs.
void finish(QProcess& p, int timeoutMs)
{
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

Timing measureTool(Display& display, const Tool& tool)
{
    Timing timing;
    QTemporaryDir home;
    const QProcessEnvironment env = privateEnvironment(home.path(), display.name);
    QProcess daemon;
    daemon.setProcessEnvironment(env);
    daemon.setStandardOutputFile(QProcess::nullDevice());
    daemon.setStandardErrorFile(QProcess::nullDevice());
    if (!tool.daemon.isEmpty()) {
        daemon.start(tool.daemon.first(), tool.daemon.mid(1));
        if (!daemon.waitForStarted(5000)) {
            timing.problem = "did not start";
            return timing;
        }
        // A request before the daemon listens would start a second copy.
        const QString socket = QDir(home.path()).filePath(
            QStringLiteral("runtime/zorvane-%1.socket").arg(getuid()));
        if (tool.handsOver)
            waitUntil([&] { return QFile::exists(socket); }, 15000);
        else
            QThread::sleep(3);
    }
    // One run: exec until the screen is covered; the overlay then closed
    // with Escape (the process killed where it stays).
    const auto once = [&](double* overlayMs, double* clientMs) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        p.start(tool.program, tool.trigger);
        // The asking process ends once the request is delivered; the overlay
        // shows after that (the figure is then at least the asking time).
        if (clientMs && p.waitForFinished(5000))
            *clientMs = timer.nsecsElapsed() / 1e6;
        bool covered = false;
        while (timer.elapsed() < 15000) {
            if ((covered = display.coveredAtBothEnds()))
                break;
            QThread::usleep(200);
        }
        *overlayMs = timer.nsecsElapsed() / 1e6;
        QThread::msleep(300); // the overlay's first frames done
        xdotool(display.name, {"key", "Escape"});
        waitUntil([&] { return display.desktopShown(); }, 3000);
        finish(p, 3000);
        waitUntil([&] { return display.desktopShown(); }, 3000);
        return covered;
    };
    // Warm-up, also while the daemon finishes starting.
    bool warm = false;
    for (int attempt = 0; attempt < 20 && !warm; ++attempt) {
        double ms = 0;
        warm = once(&ms, nullptr);
    }
    QVector<double> overlay, client;
    for (int i = 0; warm && i < runs; ++i) {
        QThread::msleep(300);
        double overlayMs = 0, clientMs = 0;
        if (!once(&overlayMs, tool.handsOver ? &clientMs : nullptr)) {
            timing.problem = "the overlay did not appear";
            break;
        }
        overlay << overlayMs;
        client << clientMs;
    }
    if (!warm)
        timing.problem = "the overlay never appeared";
    if (daemon.state() != QProcess::NotRunning) {
        daemon.terminate();
        finish(daemon, 5000);
    }
    timing.overlayMs = median(overlay);
    timing.clientMs = median(client);
    return timing;
}

double xdpyinfoMs(const QString& display)
{
    QVector<double> times;
    for (int i = 0; i <= runs; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        p.start(QStringLiteral("xdpyinfo"), QStringList());
        p.waitForFinished(10000);
        if (i > 0) // the first is the warm-up
            times << timer.nsecsElapsed() / 1e6;
    }
    return median(times);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString zorvane = argc > 1
                                ? QString::fromLocal8Bit(argv[1])
                                : QCoreApplication::applicationDirPath() + "/../../bin/zorvane";
    QList<Tool> tools = {
        {"zorvane --capture-region", zorvane, {"--capture-region"}, {zorvane}, true}};
    const QString baseline = qEnvironmentVariable("BASELINE");
    if (!baseline.isEmpty())
        tools << Tool{"baseline --capture-region", baseline, {"--capture-region"}, {baseline}, true};
    const QString ksnip = QStandardPaths::findExecutable("ksnip");
    if (!ksnip.isEmpty())
        tools << Tool{"ksnip -r", ksnip, {"-r"}, {}};
    const QString flameshot = QStandardPaths::findExecutable("flameshot");
    if (!flameshot.isEmpty())
        tools << Tool{"flameshot gui", flameshot, {"gui"}, {flameshot}};

    std::printf("exec -> overlay covering the screen, and the asking process alone "
                "(median of %d after a warm-up)\n", runs);
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        std::printf("load average %.2f\n", load[0]);
    for (const QString& size : {QStringLiteral("1920x1080"), QStringLiteral("3840x2160")}) {
        Display display;
        if (!display.start(size)) {
            std::printf("%s: Xvfb did not start\n", qPrintable(size));
            continue;
        }
        const double xdpyinfo = xdpyinfoMs(display.name);
        std::printf("%-10s xdpyinfo (exec -> exit) %.1f ms\n", qPrintable(size), xdpyinfo);
        double reference = 0;
        for (const Tool& tool : tools) {
            const Timing t = measureTool(display, tool);
            if (!t.problem.isEmpty()) {
                std::printf("%-10s %-26s %s\n", qPrintable(size), qPrintable(tool.label),
                            qPrintable(t.problem));
                continue;
            }
            std::printf("%-10s %-26s overlay %6.1f ms", qPrintable(size), qPrintable(tool.label),
                        t.overlayMs);
            if (t.clientMs > 0)
                std::printf("   asking process %5.1f ms (%.2fx xdpyinfo, target <= 3)", t.clientMs,
                            t.clientMs / xdpyinfo);
            if (tool.label.startsWith("ksnip"))
                reference = t.overlayMs;
            std::printf("\n");
            std::fflush(stdout);
        }
        if (reference > 0)
            std::printf("%-10s (targets: zorvane's overlay <= 0.6x ksnip's = %.1f ms)\n",
                        qPrintable(size), 0.6 * reference);
    }
    return 0;
}
