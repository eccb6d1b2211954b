// SPDX-License-Identifier: GPL-3.0-or-later
// The files window with 100 and 1000 files of one user on a local
// zorvane-cloud: opened from the tray entry, time until every card is laid
// out (and after the list's reply), until every thumbnail is shown, the most
// thumbnail requests in flight, the process's RSS growth, and scrolling the
// window from top to bottom. Prints figures; never fails a run.
#include "files/allfilesentry.h"
#include "app/appcomposition.h"
#include "core/appsettings.h"
#include "cloudaccount.h"
#include "files/imagelabel.h"
#include "files/lastfiles.h"
#include "core/networkcontext.h"
#include "procstatus.h"
#include "stallmeter.h"
#include "files/thumbnailloader.h"
#include "app/trayicon.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>
#include <ctime>

namespace {

// CPU time of the GUI thread: what the machine's other load does not change.
qint64 threadCpuNs()
{
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread's CPU time, and this is called from
    // the GUI thread. Seconds and nanoseconds are combined into nanoseconds, e.g. 2 s and 5 ns
    // give 2000000005.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Runs the event loop in slices of up to 10 ms until the predicate holds or the timeout passes.
// The predicate is checked before the deadline, so a predicate that is already true still returns
// true. The callers in run ignore the result and take their measurements either way.
bool waitFor(const std::function<bool()>& pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QByteArray picture(int n)
{
    // A small PNG per file in one hue that steps 37 degrees each time, wrapping at 360 (file 10
    // gets hue 10). The number is drawn on it, so no two uploads are byte-identical.
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n * 37 % 360, 180, 200));
    QPainter p(&image);
    p.drawText(20, 120, QString::number(n));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The thumbnail path of the last upload made by fill. It stays empty when both accounts were
// reused.
QString lastThumbnail;

// Stops at the first upload that returns no id and reports failure.
bool fill(CloudAccount& account, int count)
{
    for (int i = 0; i < count; ++i) {
        const CloudAccount::Upload up =
            account.upload(QStringLiteral("shot-%1.png").arg(i), picture(i), "image/png");
        if (up.id.isEmpty())
            return false;
        lastThumbnail = up.thumbnail;
    }
    return true;
}

// The tray menu entry is matched by its exact text, ampersand included. The function returns
// nullptr when no entry has that text.
QAction* allFilesAction(TrayIcon* tray)
{
    for (QAction* action : tray->systemTrayMenu()->actions()) {
        if (action->text() == QLatin1String("&All my files / My account"))
            return action;
    }
    return nullptr;
}

void run(CloudAccount& account, int files)
{
    // The account's token and user id go into the settings before the composition is constructed.
    AppSettings::setValue(Keys::token, account.token);
    AppSettings::setValue(Keys::userId, account.userId);
    AppComposition app;
    QCoreApplication::processEvents();
    // The RSS baseline is taken after the composition's first pending events have been processed.
    const qint64 rssBefore = ProcStatus::kb("VmRSS:");

    QElapsedTimer clock;
    qint64 replyAt = -1;
    qint64 replyCpu = -1;
    // Records the wall time and GUI-thread CPU time of the first finished reply whose path ends in
    // get_last_user_files.php. The replyAt < 0 test ignores any later replies.
    QObject::connect(app.network()->manager(), &QNetworkAccessManager::finished, &app,
                     [&](QNetworkReply* reply) {
                         if (replyAt < 0 &&
                             reply->url().path().endsWith("get_last_user_files.php")) {
                             replyAt = clock.nsecsElapsed();
                             replyCpu = threadCpuNs();
                         }
                     });
    StallMeter stall;
    clock.start();
    stall.start();
    // The clock and the stall meter start just before the trigger, so every time printed counts
    // from the tray entry.
    allFilesAction(app.tray())->trigger();
    LastFiles* window = app.allFiles()->window();
    bool listed = false;
    qint64 listedAt = -1;
    // Connected after the trigger but before the event loop runs again, so a listShown emitted
    // from queued work is still caught.
    QObject::connect(window, &LastFiles::listShown, &app, [&] {
        listed = true;
        listedAt = clock.nsecsElapsed();
    });
    waitFor([&] { return listed; }, 60000);
    // The card list is copied once after listShown. Both later waits check this copy.
    const QList<QFrame*> cards = window->cards();
    waitFor(
        [&] {
            return !cards.isEmpty() && cards.last()->geometry().isValid() &&
                   cards.last()->isVisible();
        },
        60000);
    // A synchronous repaint makes sure the "laid out and painted" time includes one full paint.
    window->repaint();
    const qint64 laidOut = clock.nsecsElapsed();
    const qint64 laidOutCpu = threadCpuNs();
    const qint64 rssCards = ProcStatus::kb("VmRSS:");

    // Every card's ImageLabel must hold a non-null picture, with a five-minute limit.
    waitFor(
        [&] {
            for (QFrame* card : cards) {
                if (card->findChild<ImageLabel*>()->picture().isNull())
                    return false;
            }
            return true;
        },
        300000);
    const qint64 thumbs = clock.nsecsElapsed();
    stall.stop();
    QCoreApplication::processEvents();
    const qint64 rssAfter = ProcStatus::kb("VmRSS:");

    const double ms = 1e-6;
    // 1.3 times four bytes for each pixel of a 200 x 200 image per file, plus 20 MiB. For 1000
    // files that is 208,000,000 bytes, about 198.4 MiB, giving 218.4 MiB. For 100 files it gives
    // 39.8 MiB.
    const double budgetMb = (1.3 * files * 200 * 200 * 4) / (1024.0 * 1024.0) + 20;
    std::printf("%d files: %d cards\n", files, int(cards.size()));
    std::printf("  tray entry -> cards laid out and painted: %.1f ms (%.1f ms after the reply; "
                "target <= 300 ms for 1000)\n",
                laidOut * ms, (laidOut - replyAt) * ms);
    // Building the cards is timed from the list reply to listShown.
    std::printf("  of which building the cards: %.1f ms; GUI thread CPU time from the reply to "
                "laid out and painted: %.1f ms\n",
                (listedAt - replyAt) * ms, (laidOutCpu - replyCpu) * ms);
    std::printf("  tray entry -> all thumbnails shown: %.1f ms\n", thumbs * ms);
    std::printf("  longest stall of the GUI thread from the tray entry to the last thumbnail: "
                "%.1f ms (target <= 50)\n",
                stall.longestMs());
    std::printf("  most thumbnail requests in flight: %d (target <= 8)\n",
                window->thumbnails()->peakInFlight());
    std::printf("  RSS growth: %.1f MiB (budget %.1f MiB); %.1f MiB of it with the cards laid out "
                "before any thumbnail\n",
                (rssAfter - rssBefore) / 1024.0, budgetMb, (rssCards - rssBefore) / 1024.0);

    // Scrolling from top to bottom, a page at a time, each page painted.
    QScrollBar* bar = window->findChild<QScrollArea*>()->verticalScrollBar();
    // QScrollBar clamps setValue to its maximum, so this page-by-page loop ends once the bottom is
    // reached. Each step is painted synchronously before the next.
    bar->setValue(0);
    window->repaint();
    int pages = 0;
    clock.restart();
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        window->repaint();
        ++pages;
    }
    const qint64 scrolled = clock.nsecsElapsed();
    // And in small steps, as a mouse wheel does (3 lines of 20 px).
    bar->setValue(0);
    window->repaint();
    int steps = 0;
    clock.restart();
    // Each step moves 60 px. The step cap of 2000 bounds the loop at 120,000 px of scrolling.
    while (bar->value() < bar->maximum() && steps < 2000) {
        bar->setValue(bar->value() + 60);
        window->repaint();
        ++steps;
    }
    const qint64 wheeled = clock.nsecsElapsed();
    // The rates divide counts by elapsed nanoseconds times 1e-9. Nothing is printed unless at
    // least one page step happened, i.e. the content is taller than the view.
    if (pages > 0)
        std::printf("  scrolling %d pages: %.2f ms a page (%.0f pages/s); wheel steps of 60 px: "
                    "%.2f ms a frame (%.0f frames/s)\n",
                    pages, scrolled * ms / pages, pages / (scrolled * 1e-9),
                    steps ? wheeled * ms / steps : 0.0, steps / (wheeled * 1e-9));
    // Flushed so that each run's figures appear before the next run starts.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program: widgets drawn without OpenGL, so that the first window
    // does not load the GL driver.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("203"));
    // With this off, closing a window does not quit the application between runs.
    QApplication::setQuitOnLastWindowClosed(false);
    // The first argument is the zorvane-cloud program given to server.start. An optional second
    // argument is the data folder.
    if (argc < 2) {
        std::fprintf(stderr, "usage: files_bench ZORVANE_CLOUD\n");
        return 2;
    }
    CloudServerProcess server;
    server.setStderrFile(QDir::tempPath() + "/cloud.err");
    // A kept data folder (second argument) saves the uploads on later runs.
    const QString data =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath() + "/cloud-data";
    if (!server.start(QString::fromLocal8Bit(argv[1]), data)) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.error()));
        return 1;
    }
    const QString base = server.baseUrl();
    // Every service URL points at the local server, so no request leaves the machine.
    AppSettings::setValue(Keys::apiUrl, base + "api/");
    AppSettings::setValue(Keys::siteUrl, base);
    AppSettings::setValue(Keys::pushUrl, base + "push/");
    AppSettings::setValue(Keys::brokerUrl, base);
    AppSettings::setValue(Keys::analyticsUrl, base + "collect");

    CloudAccount hundred(server, "hundred@example.com", "secret1");
    CloudAccount thousand(server, "thousand@example.com", "secret1");
    QElapsedTimer setup;
    setup.start();
    // The stored accounts are reused only if both sign in and hold exactly 100 and 1000 files.
    // Otherwise both are created and filled again. The && chain stops at the first false result.
    const bool kept = hundred.signIn() && thousand.signIn() && hundred.fileCount() == 100 &&
                      thousand.fileCount() == 1000;
    if (!kept) {
        if (!hundred.create(server) || !thousand.create(server) || !fill(hundred, 100) ||
            !fill(thousand, 1000)) {
            std::fprintf(stderr, "could not fill the accounts\n");
            return 1;
        }
        std::printf("uploaded 1100 files in %.1f s\n", setup.elapsed() / 1000.0);
    }
    // Thumbnails are made one at a time after the uploads' answers: the
    // last one ready means all are.
    if (!lastThumbnail.isEmpty())
        thousand.get(lastThumbnail);
    // "100" or "1000" runs only that size, and an unset or empty variable runs both. Any other
    // value runs neither.
    const QByteArray only = qgetenv("FILES_BENCH_ONLY");
    if (only.isEmpty() || only == "100")
        run(hundred, 100);
    if (only.isEmpty() || only == "1000")
        run(thousand, 1000);
    return 0;
}
