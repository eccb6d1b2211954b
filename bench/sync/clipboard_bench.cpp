// SPDX-License-Identifier: GPL-3.0-or-later
// Copy A runs on the display xrun made, copy B on a second one; this program
// watches B's clipboard as one more client of B's display, so the time from
// "xclip starts on A" to "B's clipboard changed" is measured without polling.
#include "appcopy.h"
#include "cloudserverprocess.h"
#include "testenv.h"
#include "xvfbdisplay.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Signs the copy in to the server under its own uuid, with the token the server returns for the
// bench account.
void prepare(AppCopy& copy, const CloudServerProcess& server, const QString& uuid)
{
    copy.writeSignedIn(server.baseUrl(), uuid, server.login("bench@example.com", "secret1", uuid));
}

// utime + stime of a process in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = f.readAll();
    // Splitting starts after the last ')' and its space, since the command name can hold spaces;
    // index 0 is then the state, so 11 and 12 are utime and stime. An unreadable file gives -1.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

// Sorts its own copy and takes the nearest rank: for 50 values p = 0.95 gives index 47 (0.95 x 49
// + 0.5 = 47.05), and p = 1 gives the maximum. Called only on a non-empty list.
double percentile(QList<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const int i = qBound(0, int(p * (v.size() - 1) + 0.5), v.size() - 1);
    return v.value(i);
}

} // namespace

int main(int argc, char** argv)
{
    const int copies = argc > 1 ? atoi(argv[1]) : 50;
    const int idleSeconds = argc > 2 ? atoi(argv[2]) : 60;
    // Read before DISPLAY is replaced below, so copy A stays on the original display.
    const QString displayA = qEnvironmentVariable("DISPLAY");
    XvfbDisplay displayB;
    if (!displayB.start()) {
        std::puts("second Xvfb did not start");
        return 0;
    }
    // This program is a client of B's display.
    qputenv("DISPLAY", displayB.name().toLocal8Bit());
    // Forcing xcb makes QClipboard the X11 clipboard of display B.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);

    CloudServerProcess server;
    if (!server.start()) {
        std::printf("zorvane-cloud did not start: %s\n", qPrintable(server.error()));
        return 0;
    }
    server.command({"user", "add", "bench@example.com", "secret1"});
    AppCopy a(TestEnv::root() + "/copy-a", displayA);
    AppCopy b(TestEnv::root() + "/copy-b", displayB.name());
    prepare(a, server, "{aaaaaaaa-0000-4000-8000-00000000000a}");
    prepare(b, server, "{bbbbbbbb-0000-4000-8000-00000000000b}");
    if (!a.start() || !b.start() || !server.waitForParkedPolls(2, 20000)) {
        std::puts("the two copies did not start polling");
        return 0;
    }

    QClipboard* clipboard = QGuiApplication::clipboard();
    QList<double> ms;
    for (int i = 0; i < copies; ++i) {
        const QByteArray text = "round trip " + QByteArray::number(i) + " Grüße & =";
        QElapsedTimer t;
        bool arrived = false;
        // arrived keeps only the first matching change; the timer starts before copyText, so
        // starting xclip on A is included.
        const auto c = QObject::connect(clipboard, &QClipboard::changed, [&](QClipboard::Mode m) {
            if (m == QClipboard::Clipboard && !arrived && clipboard->text().toUtf8() == text) {
                arrived = true;
                ms << t.nsecsElapsed() / 1e6;
            }
        });
        t.start();
        a.copyText(text);
        TestEnv::waitFor([&] { return arrived; }, 10000);
        // The lambda captures this iteration's locals by reference, so it is disconnected before
        // they go out of scope.
        QObject::disconnect(c);
        if (!arrived)
            std::printf("copy %d did not arrive\n", i);
        // Both copies poll again before the next one.
        TestEnv::waitFor([&] { return server.parkedPolls() >= 2; }, 5000);
    }
    if (!ms.isEmpty())
        std::printf("clipboard round trip A -> B (%d copies, xclip start included): "
                    "median %.1f ms, p95 %.1f ms, max %.1f ms\n",
                    int(ms.size()), percentile(ms, 0.5), percentile(ms, 0.95), percentile(ms, 1.0));

    // CPU ticks of copy A over the idle sleep, converted with ticks per second; e.g. 6 ticks at
    // 100 per second over 60 s is 0.06 s, 0.1 % of one core.
    const qint64 before = cpuTicks(a.pid());
    QElapsedTimer idle;
    idle.start();
    QThread::sleep(idleSeconds);
    const qint64 ticks = cpuTicks(a.pid()) - before;
    const double seconds = idle.nsecsElapsed() / 1e9;
    std::printf("idle copy with its poll open: %.3f s CPU in %.1f s = %.3f %% of one core\n",
                double(ticks) / sysconf(_SC_CLK_TCK), seconds,
                100.0 * ticks / sysconf(_SC_CLK_TCK) / seconds);
    return 0;
}
