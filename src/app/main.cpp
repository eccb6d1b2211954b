// SPDX-License-Identifier: GPL-3.0-or-later
#include "appsettings.h"
#include "handover.h"
#include "screenshot.h"
#include "updateresult.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral("203"));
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

    QTranslator startupTranslator;
    if (startupTranslator.load(
            QCoreApplication::applicationDirPath() +
            QStringLiteral("/languages/%1").arg(AppSettings::text(Keys::languageFile))))
        QCoreApplication::installTranslator(&startupTranslator);

    Screenshot window;

    if (mode.kind == StartMode::UpdateCompleted)
        showUpdateResult(true);
    else if (mode.kind == StartMode::UpdateFailed)
        showUpdateResult(false);

    return app.exec();
}
