// SPDX-License-Identifier: GPL-3.0-or-later
// A working day in a few minutes: the running zorvane takes the screen
// (Ctrl+Print), an arrow is drawn in the editor, the picture is copied and
// the editor closed, CYCLES times (200 unless given). Prints the tray
// program's resident memory before the first cycle and after every tenth,
// and the climb per ten cycles over the second half (a leak shows there;
// what the first cycles keep is caches that fill once). Run it on a display
// with a tray and a window manager:
//   tests/harness/xrun --tray -- build/bench/bin/soak_bench [cycles]
#include "e2esession.h"
#include "procstatus.h"
#include "testenv.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    // The built program and the toolbar's pictures the editor is read by.
    if (qEnvironmentVariableIsEmpty("ZORVANE_BIN_DIR"))
        qputenv("ZORVANE_BIN_DIR", ZORVANE_BUILD_BIN_DIR);
    if (qEnvironmentVariableIsEmpty("ZORVANE_SOURCE_DIR"))
        qputenv("ZORVANE_SOURCE_DIR", ZORVANE_SOURCE_TREE);
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    E2eSession s;
    s.writeSettings();
    if (!s.startApp()) {
        std::fprintf(stderr, "zorvane did not start\n");
        return 1;
    }
    const qint64 pid = s.app().processId();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QThread::sleep(2);
    std::vector<qint64> rss{ProcStatus::kb("VmRSS:", pid)};
    std::printf("cycle   0: %7.1f MB\n", rss.back() / 1024.0);
    QByteArray lastCopy;
    for (int i = 1; i <= cycles; ++i) {
        s.moveMouse(QPoint(1900, 1060));
        s.key(QStringLiteral("ctrl+Print"));
        const AppWindow editor = s.waitForWindow(QStringLiteral("Zorvane"));
        if (editor.isNull() || !s.waitForActive(editor)) {
            std::fprintf(stderr, "cycle %d: no editor\n", i);
            return 1;
        }
        // The arrow tool: chosen once, the editor keeps it for the next one.
        const QImage chosen = E2eSession::toolbarImage(QStringLiteral("arrow_a"));
        const QImage unchosen = E2eSession::toolbarImage(QStringLiteral("arrow_n"));
        bool isChosen = false;
        TestEnv::waitFor(
            [&] {
                const QImage screen = s.grabDisplay();
                isChosen = !E2eSession::findImage(screen, editor.geometry, chosen).isNull();
                return isChosen ||
                       !E2eSession::findImage(screen, editor.geometry, unchosen).isNull();
            },
            10000);
        if (!isChosen && s.clickToolbarButton(editor, QStringLiteral("arrow"),
                                              QStringLiteral("arrow_a"))
                             .isNull()) {
            std::fprintf(stderr, "cycle %d: no arrow tool\n", i);
            return 1;
        }
        const QPoint centre = editor.geometry.center();
        s.drag(centre - QPoint(120, 40), centre + QPoint(120, 40 - (i % 7) * 10));
        s.key(QStringLiteral("ctrl+c"));
        // The copy is there before the editor goes: closed, it asks nothing.
        TestEnv::waitFor(
            [&] {
                const QByteArray copy = s.clipboardData(QStringLiteral("image/png"));
                if (copy.isEmpty() || copy == lastCopy)
                    return false;
                lastCopy = copy;
                return true;
            },
            10000);
        s.closeWindow(editor);
        if (!s.waitForWindowGone(editor)) {
            std::fprintf(stderr, "cycle %d: the editor stays\n", i);
            return 1;
        }
        if (i % 10 == 0) {
            QThread::msleep(500);
            rss.push_back(ProcStatus::kb("VmRSS:", pid));
            std::printf("cycle %3d: %7.1f MB\n", i, rss.back() / 1024.0);
        }
    }
    if (rss.size() >= 5) {
        const size_t half = rss.size() / 2;
        const double climb = double(rss.back() - rss[half]) / double(rss.size() - 1 - half);
        std::printf("after %d cycles: %.1f MB (start %.1f MB); over the second half %+.2f MB "
                    "per 10 cycles\n",
                    cycles, rss.back() / 1024.0, rss.front() / 1024.0, climb / 1024.0);
    }
    return 0;
}
