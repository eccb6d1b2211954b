// SPDX-License-Identifier: GPL-3.0-or-later
// Capture commands of the main window: desktop grab, region selection,
// opened and dropped images, global hotkeys.
#include "screenshot.h"

#include "appsettings.h"
#include "captureflow.h"
#include "desktopgrabber.h"
#include "dialogs.h"
#include "editordocument.h"
#include "maineditor.h"
#include "qxtglobalshortcut.h"
#include "selectregion.h"
#include "ui_screenshot.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QThread>

QPixmap Screenshot::grabScreen()
{
    return DesktopGrabber::grab();
}

// Key sequences are stored as portable text; the object names set here are what
// shortcutActivated() compares, so both must change together.
void Screenshot::setupGlobalShortcuts()
{
    const QKeySequence region = QKeySequence::fromString(AppSettings::text(Keys::regionCapture),
                                                         QKeySequence::PortableText);
    const QKeySequence fullScreen = QKeySequence::fromString(
        AppSettings::text(Keys::fullScreenCapture), QKeySequence::PortableText);

    regionShortcut = new QxtGlobalShortcut(region, this);
    regionShortcut->setObjectName(QStringLiteral("regionCapture"));
    connect(regionShortcut, &QxtGlobalShortcut::activated, this, &Screenshot::shortcutActivated);

    fullScreenShortcut = new QxtGlobalShortcut(fullScreen, this);
    fullScreenShortcut->setObjectName(QStringLiteral("fullScreenCapture"));
    connect(fullScreenShortcut, &QxtGlobalShortcut::activated, this,
            &Screenshot::shortcutActivated);
}

// Both hotkeys share this slot; the analytics event is sent after the capture call returns, also
// when that capture was blocked.
void Screenshot::shortcutActivated(QxtGlobalShortcut* shortcut)
{
    if (shortcut->objectName() == QLatin1String("regionCapture")) {
        clickCaptureRegion();
        requestAnalyticsView(
            QStringLiteral("ec=CaptureAction&ea=shortcutActivated&el=regionCapture"));
    } else if (shortcut->objectName() == QLatin1String("fullScreenCapture")) {
        clickCapture();
        requestAnalyticsView(
            QStringLiteral("ec=CaptureAction&ea=shortcutActivated&el=fullScreenCapture"));
    }
}

// Besides answering, brings an open Settings window to the front, so a call has that effect even
// when the result is ignored.
bool Screenshot::captureBlocked()
{
    // An open Settings window only comes to the front.
    if (settingsOpen)
        openSettings();
    return regionSelecting || settingsOpen;
}

void Screenshot::clickCapture()
{
    // The window is hidden and the pause taken before the block check, so a blocked capture still
    // hides the editor.
    if (isVisible()) {
        // Let the window vanish from the screen before the grab.
        hide();
        QThread::msleep(300);
    }
    if (captureBlocked())
        return;
    resetDocument();
    doc->screenImage = grabScreen();
    showImageInCanvas();
    placeWindow();
    finishImageLoad();
    requestAnalyticsView(QStringLiteral("ec=CaptureAction&ea=CaptureFullScreen"));
}

// With the editor open this adds a picture instead: a new grab opens in the overlay and the chosen
// region goes to regionSelectedAddToMainPic(), leaving the current picture in place.
void Screenshot::clickCaptureRegion()
{
    if (captureBlocked())
        return;
    if (isVisible()) {
        startAddPictureCapture();
        return;
    }
    resetDocument();
    // Set until regionSelected() clears it; meanwhile captureBlocked() refuses every other
    // capture.
    regionSelecting = true;
    doc->screenImage = grabScreen();
    openSelectionOverlay(doc->screenImage, false);
    requestAnalyticsView(QStringLiteral("ec=CaptureAction&ea=CaptureRegion"));
}

void Screenshot::openSelectionOverlay(const QPixmap& picture, bool addToPicture)
{
    // The overlay has no parent; the QPointer turns null once regionSelected() has it deleted, and
    // the flag picks which slot receives the chosen corners.
    selectionOverlay = new SelectRegion;
    if (addToPicture)
        connect(selectionOverlay, &SelectRegion::regionSelected, this,
                &Screenshot::regionSelectedAddToMainPic);
    else
        connect(selectionOverlay, &SelectRegion::regionSelected, this, &Screenshot::regionSelected);
    QScreen* primary = QGuiApplication::primaryScreen();
    // The grab is laid out from the top left of the virtual desktop spanning all screens, or from
    // (0,0) when there is no primary screen.
    const QPoint origin = primary ? primary->virtualGeometry().topLeft() : QPoint();
    selectionOverlay->showOver(picture, origin);
}

void Screenshot::regionSelected(QPoint p1, QPoint p2)
{
    if (selectionOverlay) {
        disconnect(selectionOverlay, &SelectRegion::regionSelected, this,
                   &Screenshot::regionSelected);
        selectionOverlay->hide();
        selectionOverlay->deleteLater();
    }
    regionSelecting = false;
    // Two (-1,-1) corners mean the selection was cancelled; regionSelecting is already cleared
    // above, so captures work again either way.
    if (p1 == QPoint(-1, -1) && p2 == QPoint(-1, -1)) {
        // Drop the unused grab too: the editor is empty again, so a file
        // opened next starts a new picture instead of stacking below it.
        resetDocument();
        return;
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QRect part = CaptureFlow::selectedRect(p1, p2, primary->virtualGeometry());
    // A null rectangle keeps the whole grab.
    if (!part.isNull())
        doc->screenImage = doc->screenImage.copy(part);
    showImageInCanvas();
    doc->toolState->resetPoints();
    placeWindow();
    finishImageLoad();
}

void Screenshot::on_bt_add_picture_clicked()
{
    startAddPictureCapture();
}

void Screenshot::startAddPictureCapture()
{
    // Same block as captureBlocked() but without bringing Settings forward; the grab goes to
    // addPictureImage so the document's picture stays as it is.
    if (regionSelecting || settingsOpen)
        return;
    hide();
    showMinimized();
    regionSelecting = true;
    addPictureImage = grabScreen();
    openSelectionOverlay(addPictureImage, true);
    requestAnalyticsView(QStringLiteral("ec=EditorButtons&ea=Tools.AddPicture"));
}

void Screenshot::openFile()
{
    openFile(QString());
}

void Screenshot::openFile(QString path)
{
    if (path.isEmpty()) {
        path = Dialogs::openFileName(this, tr("Open Image"), QString(),
                                     tr("Image Files (*.png *.jpg *.bmp *.gif)"));
        if (path.isEmpty())
            return;
    }
    const QPixmap image = CaptureFlow::loadImage(path);
    // A null result is refused with a message and changes nothing.
    if (image.isNull()) {
        Dialogs::message(this, QMessageBox::NoIcon, QString(),
                         tr("Image very small or is broken!"));
        return;
    }
    // An empty editor takes the image as its picture and is sized for it; otherwise the image is
    // stacked below the current picture, the result replaces it, and redo steps are discarded.
    if (doc->screenImage.isNull()) {
        doc->screenImage = image;
        placeWindow();
    } else {
        doc->screenImage = CaptureFlow::stackBelow(doc->screenImage, image);
        doc->discardRedo();
    }
    showImageInCanvas();
    doc->toolState->resetPoints();
    finishImageLoad();
}

void Screenshot::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted here; which files are images is decided on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Screenshot::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Each droppable image is opened in turn: the first fills an empty editor and later ones stack
    // below it.
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        if (CaptureFlow::isDroppableImage(path))
            openFile(path);
    }
}

// The form may not exist yet when a capture arrives from the tray; the maximum size keeps the
// canvas from stretching past the picture.
void Screenshot::showImageInCanvas()
{
    ensureForm();
    canvas->setPixmap(doc->screenImage);
    canvas->setMaximumSize(doc->screenImage.size());
    canvas->resize(doc->screenImage.size());
}

// Uses ui without building it: every caller here runs showImageInCanvas() first, which does.
void Screenshot::finishImageLoad()
{
    ui->bt_save->setEnabled(true);
    ui->bt_copy->setEnabled(true);
    ui->bt_upload->setEnabled(true);
    doc->enterImage();
    show();
    raise();
    activateWindow();
}
