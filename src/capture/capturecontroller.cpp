// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/capturecontroller.h"

#include "capture/captureflow.h"
#include "capture/capturehost.h"
#include "capture/desktopgrabber.h"
#include "core/dialogs.h"
#include "capture/selectregion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

QRect virtualDesktop()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->virtualGeometry() : QRect();
}

} // namespace

CaptureController::CaptureController(CaptureHost* host, QObject* parent)
    : QObject(parent), host(host)
{
}

CaptureController::~CaptureController()
{
    delete selectionOverlay;
}

void CaptureController::clickCapture()
{
    // Not even the editor moves while a dialog over it waits for an answer.
    if (host->modalDialogOpen())
        return;
    if (host->editorVisible())
        host->hideEditorForGrab();
    if (!host->captureAllowed())
        return;
    if (grabPending)
        return;
    emit captureStarted();
    grabPending = true;
    DesktopGrabber::grabAsync(this, [this](const QPixmap& picture) {
        grabPending = false;
        if (!picture.isNull())
            emit pictureCaptured(picture);
    });
    emit analyticsEvent(QStringLiteral("ec=CaptureAction&ea=CaptureFullScreen"));
}

void CaptureController::clickCaptureRegion()
{
    if (!host->captureAllowed())
        return;
    if (host->editorVisible()) {
        startAddPictureCapture();
        return;
    }
    emit captureStarted();
    openSelectionOverlay(Mode::NewPicture);
    emit analyticsEvent(QStringLiteral("ec=CaptureAction&ea=CaptureRegion"));
}

void CaptureController::startAddPictureCapture()
{
    if (regionSelecting || !host->captureAllowed())
        return;
    host->minimizeEditor();
    openSelectionOverlay(Mode::AddToPicture);
    emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=Tools.AddPicture"));
}

void CaptureController::openSelectionOverlay(Mode mode)
{
    regionSelecting = true;
    // The overlay shows the desktop as it was when the capture began: where
    // the picture comes later (the portal), the overlay opens then.
    DesktopGrabber::grabAsync(this, [this, mode](const QPixmap& picture) {
        if (picture.isNull()) {
            // Nothing to select on (no screen, or the portal refused).
            regionSelecting = false;
            if (mode == Mode::AddToPicture)
                emit pictureAdded(QPixmap());
            else
                emit captureCancelled();
            return;
        }
        grabbed = picture;
        showSelectionOverlay(mode);
    });
}

void CaptureController::showSelectionOverlay(Mode mode)
{
    selectionOverlay = new SelectRegion;
    if (mode == Mode::AddToPicture)
        connect(selectionOverlay, &SelectRegion::regionSelected, this,
                &CaptureController::regionSelectedAddToMainPic);
    else
        connect(selectionOverlay, &SelectRegion::regionSelected, this,
                &CaptureController::regionSelected);
    selectionOverlay->showOver(grabbed, virtualDesktop().topLeft());
}

void CaptureController::regionSelected(QPoint p1, QPoint p2)
{
    selectionFinished(Mode::NewPicture, p1, p2);
}

void CaptureController::regionSelectedAddToMainPic(QPoint p1, QPoint p2)
{
    selectionFinished(Mode::AddToPicture, p1, p2);
}

void CaptureController::selectionFinished(Mode mode, QPoint p1, QPoint p2)
{
    if (selectionOverlay) {
        // Hiding the overlay reports a cancellation; this answer is final.
        disconnect(selectionOverlay, &SelectRegion::regionSelected, this, nullptr);
        selectionOverlay->hide();
        selectionOverlay->deleteLater();
    }
    regionSelecting = false;
    QPixmap picture;
    std::swap(picture, grabbed);
    const bool cancelled = p1 == QPoint(-1, -1) && p2 == QPoint(-1, -1);
    if (!cancelled) {
        const QRect part = CaptureFlow::selectedRect(p1, p2, virtualDesktop());
        if (!part.isNull())
            picture = picture.copy(part);
    }
    if (mode == Mode::AddToPicture) {
        emit pictureAdded(cancelled ? QPixmap() : picture);
    } else if (cancelled || picture.isNull()) {
        emit captureCancelled();
    } else {
        emit pictureCaptured(picture);
    }
}

void CaptureController::openFile()
{
    openFile(QString());
}

void CaptureController::openFile(QString path)
{
    if (path.isEmpty()) {
        path = Dialogs::openFileName(
            dialogParent, QCoreApplication::translate("Screenshot", "Open Image"), QString(),
            QCoreApplication::translate("Screenshot", "Image Files (*.png *.jpg *.bmp *.gif)"));
        if (path.isEmpty())
            return;
    }
    const QPixmap image = CaptureFlow::loadImage(path);
    if (image.isNull()) {
        Dialogs::message(
            dialogParent, QMessageBox::NoIcon, QString(),
            QCoreApplication::translate("Screenshot", "Image very small or is broken!"));
        return;
    }
    emit pictureOpened(image);
}

void CaptureController::openDroppedFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (CaptureFlow::isDroppableImage(path))
            openFile(path);
    }
}
