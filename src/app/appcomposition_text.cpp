// SPDX-License-Identifier: GPL-3.0-or-later
// The composition root's wiring of Capture text: the tray entry and the
// hotkey select a region, whose picture is read for its text and codes.
#include "app/appcomposition.h"

#include "app/trayicon.h"
#include "capture/capturecontroller.h"
#include "capture/hotkeyservice.h"
#include "recognition/textcapture.h"

#include <QSystemTrayIcon>

namespace {
// Capture jobs of the command line count up from 1; these never meet them.
constexpr quint64 textJobBase = quint64(1) << 62;
} // namespace

void AppComposition::connectText()
{
    textCapture = new TextCapture(this);
    connect(trayIcon, &TrayIcon::captureTextRequested, this, &AppComposition::startTextCapture);
    connect(hotkeyService, &HotkeyService::textCaptureRequested, this,
            &AppComposition::startTextCapture);
    connect(captureController, &CaptureController::jobFinished, this,
            [this](quint64 job, const QPixmap& picture, const QString& error) {
                if (job == 0 || job != textJob)
                    return;
                textJob = 0;
                if (!error.isEmpty())
                    trayIcon->showNotification(error);
                else if (!picture.isNull())
                    textCapture->readPicture(picture);
            });
    connect(textCapture, &TextCapture::notification, trayIcon, &TrayIcon::showNotification);
    connect(trayIcon->systemTrayIcon(), &QSystemTrayIcon::messageClicked, textCapture,
            &TextCapture::openOfferedLink);
}

void AppComposition::startTextCapture()
{
    if (textJob)
        return;
    CaptureRequest request{CaptureRequest::Mode::Region};
    request.job = textJobBase + ++textJobsStarted;
    if (captureController->start(request))
        textJob = request.job;
}
