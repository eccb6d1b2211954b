// SPDX-License-Identifier: GPL-3.0-or-later
// The files window given a list of many files (100,000 by default) by a
// stand-in server on loopback, as a hostile or broken server could: time
// from the request until the list is shown and painted, the GUI thread's
// longest stall meanwhile, and the process's RSS before and after. Prints
// figures; never fails a run. Gives up after 300 s.
//   longlist_bench [files]
#include "core/appsettings.h"
#include "httprecorder.h"
#include "files/lastfiles.h"
#include "procstatus.h"
#include "testenv.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTimer>

#include <cstdio>

namespace {

QByteArray listBody(const QByteArray& base, int count)
{
    QByteArray body = "{\"success\":\"true\",\"photos\":[";
    body.reserve(count * 120);
    for (int i = 1; i <= count; ++i) {
        const QByteArray n = QByteArray::number(i);
        body += QByteArray(i > 1 ? "," : "") + "{\"id\":\"" + n + "\",\"image\":\"" + base + "t/" +
                n + ".png\",\"link\":\"" + base + "f/" + n + "\",\"original_filename\":\"shot-" +
                n + ".png\"}";
    }
    return body + "]}";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    HttpRecorder server;
    const QByteArray body = listBody(server.baseUrl().toUtf8(), files);
    server.setHandler([&](const HttpRecorder::Request& request) {
        HttpRecorder::Response answer;
        if (request.target.startsWith("/api/get_last_user_files.php"))
            answer.body = body;
        else
            answer.status = 404;
        return answer;
    });
    TestEnv::pointEndpointsAt(server.baseUrl());
    AppSettings::setValue(Keys::token, QStringLiteral("token"));
    AppSettings::setValue(Keys::userId, QStringLiteral("7"));
    QNetworkAccessManager network;
    QCoreApplication::processEvents();
    const qint64 rssBefore = ProcStatus::kb("VmRSS:");

    // The longest gap between two turns of the event loop: how long the
    // window did not answer.
    QElapsedTimer tick;
    qint64 longestStall = 0;
    QTimer beat;
    beat.setInterval(10);
    QObject::connect(&beat, &QTimer::timeout,
                     [&] { longestStall = qMax(longestStall, tick.restart()); });

    QElapsedTimer clock;
    clock.start();
    tick.start();
    beat.start();
    LastFiles window(&network);
    bool listed = false;
    QObject::connect(&window, &LastFiles::listShown, [&] { listed = true; });
    window.show();
    QDeadlineTimer deadline(300000);
    while (!listed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window.repaint();
    QCoreApplication::processEvents();
    const qint64 shown = clock.elapsed();
    longestStall = qMax(longestStall, tick.elapsed());
    const qint64 rssAfter = ProcStatus::kb("VmRSS:");

    std::printf("%d files listed: %s, %d cards built\n", files,
                listed ? "shown" : "NOT shown in 300 s", int(window.cards().size()));
    std::printf("  request -> list shown and painted: %.2f s; longest stall of the GUI thread: "
                "%.2f s\n",
                shown / 1000.0, longestStall / 1000.0);
    std::printf("  RSS: %.1f MiB before, %.1f MiB after (+%.1f MiB)\n", rssBefore / 1024.0,
                rssAfter / 1024.0, (rssAfter - rssBefore) / 1024.0);
    std::fflush(stdout);
    return 0;
}
