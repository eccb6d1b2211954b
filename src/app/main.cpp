// SPDX-License-Identifier: GPL-3.0-or-later
#include "appcomposition.h"
#include "handover.h"
#include "updateresult.h"

#include <QApplication>

// A test build of the next release sets its own.
#ifndef ZORVANE_APP_VERSION
#define ZORVANE_APP_VERSION "203"
#endif

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORVANE_APP_VERSION));
    // Grabs and the overlay work in device pixels.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    // Nothing here draws with OpenGL; without this the first window shown
    // loads the GL driver (tens of MB with a software renderer).
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);

    const StartMode mode = parseStartMode(app.arguments().mid(1));
    if (mode.kind == StartMode::Handover)
        return Handover::run(QCoreApplication::applicationDirPath(), mode.target);

    QApplication::setQuitOnLastWindowClosed(false);
    AppComposition composition;

    if (mode.kind == StartMode::UpdateCompleted)
        showUpdateResult(true);
    else if (mode.kind == StartMode::UpdateFailed)
        showUpdateResult(false);

    return app.exec();
}
