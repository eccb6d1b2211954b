// SPDX-License-Identifier: GPL-3.0-or-later
// Upload benchmark against zorvane-cloud on loopback. Prints figures, never
// fails a run:
//  - a 100 MiB file: wall time and peak RSS growth of the upload box, and
//    curl -F file=@... to the same server for comparison;
//  - a 3840x2160 editor screenshot and photo: time from the upload button to the link
//    on the clipboard, split into export + PNG encode and transfer.
//   upload_bench <zorvane-cloud> [runs]   (needs an X display: see upload.sh)
#include "app/appcomposition.h"
#include "core/appsettings.h"
#include "benchpictures.h"
#include "capture/capturecontroller.h"
#include "cloudserverprocess.h"
#include "core/dialogs.h"
#include "editor/editordocument.h"
#include "api/endpoints.h"
#include "procstatus.h"
#include "stallmeter.h"
#include "editor/screenshot.h"
#include "app/trayicon.h"
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// Runs a real event loop (which sleeps while idle, as the application's
// does) until pred() holds; busy polling would steal the CPU being measured.
bool waitFor(const std::function<bool()>& pred, int timeoutMs)
{
    if (pred())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (pred())
            loop.quit();
    });
    poll.start(2);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return pred();
}

// Resets the peak RSS (VmHWM) to the current RSS.
bool resetPeakRss()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

bool writeRandomFile(const QString& path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QRandomGenerator random(42);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 left = size; left > 0; left -= chunk.size()) {
        random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        if (f.write(chunk.constData(), qMin<qint64>(left, chunk.size())) < 0)
            return false;
    }
    return true;
}

bool replyHandled(const QPointer<UploadProgress>& box)
{
    if (!box)
        return true;
    const auto* fade = box->findChild<QPropertyAnimation*>();
    return fade && fade->state() == QAbstractAnimation::Running;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// Smallest successful run (failed runs are -1).
double best(const QList<double>& v)
{
    double out = 0;
    for (double x : v)
        if (x >= 0 && (out == 0 || x < out))
            out = x;
    return out;
}

QString runsText(const QList<double>& v)
{
    QStringList parts;
    for (double x : v)
        parts << QString::number(x, 'f', 0);
    return parts.join(QStringLiteral(", "));
}

// One upload of path by the box; returns ms (or -1) and the peak RSS growth.
double boxUpload(const QString& path, double* rssGrowthMb)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QCoreApplication::processEvents();
    resetPeakRss();
    const qint64 before = ProcStatus::kb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    QPointer<UploadProgress> box = new UploadProgress;
    box->uploadFile(path);
    const bool ok = waitFor([&] { return replyHandled(box); }, 600000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const qint64 peak = ProcStatus::kb("VmHWM:");
    if (rssGrowthMb)
        *rssGrowthMb = double(peak - before) / 1024.0;
    const bool linked = QGuiApplication::clipboard()->text().startsWith(QStringLiteral("http"));
    delete box;
    return ok && linked ? ms : -1;
}

double curlUpload(const QString& path, const QUrl& url)
{
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    curl.start(QStringLiteral("curl"), {"-s", "-S", "-F", "file=@" + path, url.toString()});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
        return -1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return curl.readAllStandardOutput().contains("\"success\":\"true\"") ? ms : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral("203"));
    // As the program: widgets drawn without OpenGL, so that the first window
    // does not load the GL driver.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: upload_bench <zorvane-cloud> [runs]\n");
        return 2;
    }
    const int runs = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 3;
    // A failure box would wait for a person: note it and go on.
    int boxes = 0;
    Dialogs::setResponder([&](const DialogRequest& r) -> QVariant {
        ++boxes;
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return int(QMessageBox::Ok);
    });

    const QString work = QDir::tempPath() + QStringLiteral("/upload-bench");
    QDir(work).removeRecursively();
    CloudServerProcess server;
    if (!server.start(args.at(1), work + QStringLiteral("/data"))) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.error()));
        return 1;
    }
    AppSettings::setValue(Keys::apiUrl, server.baseUrl() + QStringLiteral("api/"));
    AppSettings::setValue(Keys::analyticsUrl, server.baseUrl() + QStringLiteral("collect"));

    const QString big = work + QStringLiteral("/file-100MiB.bin");
    if (!writeRandomFile(big, 104857600)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(big));
        return 1;
    }
    const QUrl url = Endpoints::url(Keys::apiUrl, QStringLiteral("upload.php"),
                                    {{"lang", Endpoints::lang()},
                                     {"ver", Endpoints::version()},
                                     {"uuid", Endpoints::uuid()},
                                     {"token", Endpoints::token()},
                                     {"user_id", Endpoints::userId()}});

    // The first upload of the process also pays for growing the heap and
    // the network stack; it is reported on its own.
    double coldGrowth = 0;
    const double coldMs = boxUpload(big, &coldGrowth);
    curlUpload(big, url);

    QList<double> boxMs, curlMs, growth;
    for (int i = 0; i < runs; ++i) {
        double g = 0;
        boxMs << boxUpload(big, &g);
        growth << g;
        curlMs << curlUpload(big, url);
    }
    const double b = median(boxMs), c = median(curlMs);
    std::printf("100 MiB upload, zorvane: median %.0f ms, best %.0f ms (%s)\n", b, best(boxMs),
                qPrintable(runsText(boxMs)));
    std::printf("100 MiB upload, curl -F: median %.0f ms, best %.0f ms (%s)\n", c, best(curlMs),
                qPrintable(runsText(curlMs)));
    // On a busy machine the medians wander; the best runs show the cost of
    // the transfer itself.
    std::printf("time ratio zorvane/curl: medians %.2f, best runs %.2f (target <= 1.2)\n",
                c > 0 ? b / c : 0.0, best(curlMs) > 0 ? best(boxMs) / best(curlMs) : 0.0);
    std::printf("peak RSS growth during the upload: first upload of the process %.1f MB "
                "(%.0f ms), later ones median %.1f MB, max %.1f MB (target <= 16)\n",
                coldGrowth, coldMs, median(growth),
                *std::max_element(growth.begin(), growth.end()));

    // Editor screenshots: upload button to link on the clipboard.
    const auto uploadShot = [&](const char* name, const QPixmap& shot) {
        QList<double> encodeMs, transferMs, stallMs;
        qint64 pngBytes = 0;
        StallMeter stall;
        for (int i = 0; i < runs + 1; ++i) {
            AppComposition app;
            Screenshot& window = *app.editor();
            window.document()->screenImage = shot;
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            stall.start();
            // The click is delivered as the event loop would deliver it.
            QTimer::singleShot(0, &window, [&window] {
                QMetaObject::invokeMethod(&window, "on_bt_upload_clicked");
            });
            // The encoding may run beside the event loop: the box appears
            // once the picture is written.
            waitFor([&] { return !app.uploads()->boxes().isEmpty(); }, 120000);
            const double encoded = double(timer.nsecsElapsed()) / 1e6;
            // The file is gone once the upload is done.
            if (auto* box = app.uploads()->boxes().value(0))
                pngBytes = QFileInfo(box->filePath()).size();
            const bool linked = waitFor(
                [] { return QGuiApplication::clipboard()->text() != QLatin1String("before"); },
                120000);
            const double total = double(timer.nsecsElapsed()) / 1e6;
            stall.stop();
            if (i == 0)
                continue; // warm-up
            encodeMs << encoded;
            transferMs << (linked ? total - encoded : -1);
            stallMs << stall.longestMs();
        }
        std::printf("3840x2160 %s (%.1f MB PNG): upload button to link on the clipboard "
                    "median %.0f ms = export and PNG encode %.0f ms + transfer %.0f ms\n",
                    name, double(pngBytes) / 1048576.0, median(encodeMs) + median(transferMs),
                    median(encodeMs), median(transferMs));
        std::printf("(runs: encode %s; transfer %s)\n", qPrintable(runsText(encodeMs)),
                    qPrintable(runsText(transferMs)));
        std::printf("3840x2160 %s: longest stall of the GUI thread from the click to the link "
                    "median %.1f ms, max %.1f ms (target <= 50; runs %s)\n",
                    name, median(stallMs), *std::max_element(stallMs.begin(), stallMs.end()),
                    qPrintable(runsText(stallMs)));
    };
    uploadShot("screenshot", QPixmap::fromImage(BenchPictures::screenLike(3840, 2160)));
    uploadShot("photo", QPixmap::fromImage(BenchPictures::photoLike(3840, 2160)));
    if (boxes)
        std::printf("note: %d message boxes were shown (failures)\n", boxes);

    server.stop();
    QDir(work).removeRecursively();
    return 0;
}
