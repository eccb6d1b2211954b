// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include "capture/selectregion.h"

class CaptureHost;
class QWidget;

// The capture commands: the whole desktop, a region chosen on the selection
// overlay (a new picture, or one added below the picture in the editor), an
// opened image file and dropped files. It grabs, keeps the overlay while it
// is open and hands each picture on; the editor shows it.
class CaptureController : public QObject {
    Q_OBJECT
public:
    // host is consulted before each capture (not owned).
    explicit CaptureController(CaptureHost* host, QObject* parent = nullptr);
    ~CaptureController() override;

    // A selection overlay is open.
    bool isSelecting() const { return regionSelecting; }
    SelectRegion* overlay() const { return selectionOverlay; }

    // Parent of the open-file dialog and its messages.
    void setDialogParent(QWidget* parent) { dialogParent = parent; }

public slots:
    void clickCapture();
    void clickCaptureRegion();
    void startAddPictureCapture();
    void openFile();
    void openFile(QString path);
    // Opens each dropped file that is an image by its name.
    void openDroppedFiles(const QStringList& paths);

    // The overlay's answer, for a new picture and for one added below.
    void regionSelected(QPoint p1, QPoint p2);
    void regionSelectedAddToMainPic(QPoint p1, QPoint p2);

signals:
    // A capture of a new picture starts: the editor's picture is done with.
    void captureStarted();
    // A new picture from the desktop.
    void pictureCaptured(const QPixmap& picture);
    // A region selection for a new picture was given up.
    void captureCancelled();
    // An image file was opened (a new picture, or one stacked below).
    void pictureOpened(const QPixmap& picture);
    // A region to add below the editor's picture; null when given up.
    void pictureAdded(const QPixmap& picture);
    void analyticsEvent(const QString& params);

private:
    enum class Mode { NewPicture, AddToPicture };
    void openSelectionOverlay(Mode mode);
    void showSelectionOverlay(Mode mode);
    void selectionFinished(Mode mode, QPoint p1, QPoint p2);

    CaptureHost* host;
    QPointer<QWidget> dialogParent;
    QPointer<SelectRegion> selectionOverlay;
    // The grab the overlay shows, cut down to the selection afterwards.
    QPixmap grabbed;
    bool regionSelecting = false;
    // A full-screen grab was asked for and has not come yet.
    bool grabPending = false;
};
