// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/appcomposition.h"
#include "app/instancechannel.h"
#include "app/scaleenvironment.h"
#include "capture/capturecontroller.h"
#include "cli/capturecli.h"
#include "cli/textcli.h"
#include "update/handover.h"
#include "update/updateresult.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

// A test build of the next release sets its own.
#ifndef ZORVANE_APP_VERSION
#define ZORVANE_APP_VERSION "203"
#endif

namespace {

// Hands each path to the running instance; false when none answers.
bool handOpenPaths(const QStringList& paths)
{
    for (const QString& path : paths) {
        // A command is one line.
        if (path.contains(QLatin1Char('\n')) ||
            !InstanceChannel::send(QStringLiteral("open ") + path))
            return false;
    }
    return true;
}

// Pictures (a screen is 8 MB at 1080p) are allocated and freed all day.
// glibc raises its threshold for giving blocks their own mapping to the
// size of each such block freed, so from the first capture on they came
// from the heap, which keeps what it once held: the tray program grew
// from 30 to 110 MB over ten captures. A fixed threshold gives every
// block of 1 MB or more back as it is freed. A user's own setting stays.
void keepLargeBlocksMapped()
{
#ifdef __GLIBC__
    if (qEnvironmentVariableIsEmpty("MALLOC_MMAP_THRESHOLD_"))
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

} // namespace

// Called by the program's launcher, which hands requests for the running
// instance over by itself and loads this library for everything else.
extern "C" __attribute__((visibility("default"))) int zorvane_main(int argc, char* argv[])
{
    keepLargeBlocksMapped();
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORVANE_APP_VERSION));
    // Grabs, the overlay and the editor work in device pixels, also where
    // the user asked Qt for a scale factor.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    const ScaleEnvironment scaling = ScaleEnvironment::suspend();
    // Nothing here draws with OpenGL; without this the first window shown
    // loads the GL driver (tens of MB with a software renderer).
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    // The text reader's engine runs OpenMP threads that spin against each
    // other and everything else on a small machine: one thread reads a
    // picture in a fraction of the time. Set before any thread starts and
    // before the engine loads; a user's own choice stays.
    if (qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT") &&
        qEnvironmentVariableIsEmpty("OMP_NUM_THREADS"))
        qputenv("OMP_THREAD_LIMIT", "1");

    // "zorvane capture ..." goes to the running copy without a window
    // system connection of its own.
    QStringList cliArgs;
    for (int i = 1; i < argc; ++i)
        cliArgs << QString::fromLocal8Bit(argv[i]);
    if (cliArgs == QStringList{QStringLiteral("--version")}) {
        std::printf("zorvane %s\n", ZORVANE_APP_VERSION);
        return 0;
    }
    // "zorvane text FILE" reads a picture here, without a window system.
    if (TextCli::isCommand(cliArgs)) {
        QCoreApplication reader(argc, argv);
        return TextCli::run(cliArgs);
    }
    const bool cli = CaptureCli::isCommand(cliArgs);
    if (cli) {
        int status;
        {
            QCoreApplication handOver(argc, argv);
            status = CaptureCli::handOver(cliArgs);
        }
        if (status >= 0)
            return status;
    }

    // "--capture-region" (the desktop entry's action) asks the running
    // instance for a region capture: handed over without a window system
    // connection, the request reaches it in a few milliseconds.
    const bool captureRegion = cliArgs == QStringList{QStringLiteral("--capture-region")};
    if (captureRegion) {
        QCoreApplication handOver(argc, argv);
        if (InstanceChannel::send(QStringLiteral("capture-region")))
            return 0;
    }

    // "show" (and "open" without files: the desktop entry's start) brings
    // up Zorvane's window, in the running instance or in a new one.
    const bool showWindow = cliArgs == QStringList{QStringLiteral("show")} ||
                            cliArgs == QStringList{QStringLiteral("open")};
    if (showWindow) {
        QCoreApplication handOver(argc, argv);
        if (InstanceChannel::send(QStringLiteral("show")))
            return 0;
    }

    QApplication app(argc, argv);
    scaling.restore();

    const StartMode mode = parseStartMode(app.arguments().mid(1));
    if (mode.kind == StartMode::Handover)
        return Handover::run(QCoreApplication::applicationDirPath(), mode.target);

    // Without a running instance, "--capture-region" starts one that
    // captures at once.
    // "zorvane open FILE..." (the desktop entry's way to open a project or
    // picture) hands the files to the running instance, or starts with them.
    QStringList openPaths;
    if (app.arguments().value(1) == QLatin1String("open")) {
        for (const QString& path : app.arguments().mid(2))
            openPaths << QFileInfo(path).absoluteFilePath();
        if (!openPaths.isEmpty() && handOpenPaths(openPaths))
            return 0;
    }

    QApplication::setQuitOnLastWindowClosed(false);
    if (cli) {
        AppComposition* started = nullptr;
        const int status = CaptureCli::runHere(cliArgs, &started);
        const std::unique_ptr<AppComposition> composition(started);
        return status >= 0 ? status : app.exec();
    }
    AppComposition composition;
    if (captureRegion)
        QTimer::singleShot(0, composition.capture(), &CaptureController::clickCaptureRegion);
    if (showWindow)
        QTimer::singleShot(0, &composition, [&composition] { composition.showHomeWindow(); });
    for (const QString& path : openPaths)
        QTimer::singleShot(0, &composition, [&composition, path] { composition.openPath(path); });

    if (mode.kind == StartMode::UpdateCompleted)
        showUpdateResult(true);
    else if (mode.kind == StartMode::UpdateFailed)
        showUpdateResult(false);

    return app.exec();
}
