// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>

#include "capture/capturerequest.h"
#include "capture/scrollsession.h"
#include "capture/scrollcapturebar.h"
#include "capture/selectregion.h"

class CaptureDelay;
class CaptureHost;
class QWidget;

// The capture commands: the whole desktop, a region chosen on the selection
// overlay (a new picture, or one added below the picture in the editor), a
// window, the active window, the last region, each at once or after a
// delay, an opened image file and dropped files. It grabs, keeps the
// overlay while it is open and hands each picture on; the editor shows it,
// or the job that asked for it takes it.
class CaptureController : public QObject {
    Q_OBJECT
public:
    // host is consulted before each capture (not owned).
    explicit CaptureController(CaptureHost* host, QObject* parent = nullptr);
    ~CaptureController() override;

    // A selection overlay is open.
    bool isSelecting() const { return regionSelecting; }
    bool isDelaying() const;
    // The desktop is being grabbed or a region chosen: nothing new may show
    // on the screen now.
    bool isCapturing() const { return regionSelecting || grabPending || scrolling; }
    // The running scrolling capture; null when none runs.
    ScrollSession* scrollCapture() const { return scrolling; }
    SelectRegion* overlay() const { return selectionOverlay; }
    // The title of the window the last picture shows; empty for others.
    QString pictureTitle() const { return title; }
    // Where on the desktop the last picture was taken from (desktop
    // coordinates); null for the whole desktop and for opened files.
    QRect pictureArea() const { return area; }

    // Parent of the open-file dialog and its messages.
    void setDialogParent(QWidget* parent) { dialogParent = parent; }

    // Starts a capture; false (and nothing happens) while another one runs
    // or another window has the user.
    bool start(const CaptureRequest& request);

public slots:
    void clickCapture();
    void clickCaptureRegion();
    void clickCaptureWindow();
    void clickCaptureActiveWindow();
    void clickCaptureLastRegion();
    // A window or region, picked on the overlay, scrolled and joined.
    void clickCaptureScroll();
    // Ends a running scrolling capture with what it took.
    void stopScrollCapture();
    // A region capture after seconds, counted down in countdown().
    void captureAfter(int seconds, CaptureRequest::Mode mode = CaptureRequest::Mode::Region);
    void cancelDelay();
    void startAddPictureCapture();
    // An image file (asked for when no path is given) in place of the
    // editor's picture, or a project.
    void openFile();
    void openFile(QString path);
    // Opens each dropped file that is an image by its name: stacked below
    // the editor's picture.
    void openDroppedFiles(const QStringList& paths);

    // The overlay's answer, for a new picture and for one added below.
    void regionSelected(QPoint p1, QPoint p2);
    void regionSelectedAddToMainPic(QPoint p1, QPoint p2);

signals:
    // A capture of a new picture starts: the editor's picture is done with.
    void captureStarted();
    // A job from outside (the command line) starts: it leaves the editor
    // alone, but the program's other windows stay out of its picture.
    void jobStarted();
    // A new picture from the desktop.
    void pictureCaptured(const QPixmap& picture);
    // Something the user should know about the picture just taken (a
    // sentence): a scrolling capture that ended before the content did.
    void captureNote(const QString& note);
    // A region selection for a new picture was given up.
    void captureCancelled();
    // No picture could be taken, for the reason given (a sentence for the
    // user); captureCancelled follows.
    void captureFailed(const QString& reason);
    // An image file was opened: it replaces the editor's picture.
    void pictureOpened(const QPixmap& picture);
    // An image file was dropped on the editor: stacked below its picture.
    void pictureDropped(const QPixmap& picture);
    // A project file was chosen or dropped.
    void projectOpened(const QString& path);
    // A region to add below the editor's picture; null when given up.
    void pictureAdded(const QPixmap& picture);
    // The picture of a job: null when the user gave up (Escape), with an
    // error text when it could not be taken.
    void jobFinished(quint64 job, const QPixmap& picture, const QString& error);
    // Seconds left of a delayed capture; 0 when it ended or was cancelled.
    void countdown(int secondsLeft);
    void analyticsEvent(const QString& params);

private:
    enum class Mode { NewPicture, AddToPicture, Window, ScrollPick };
    void run(const CaptureRequest& request);
    void open(QString path, bool dropped);
    void openSelectionOverlay(Mode mode);
    // Closes the overlay; gives back its grab.
    QPixmap closeOverlay();
    void showSelectionOverlay(Mode mode);
    void selectionFinished(Mode mode, QPoint p1, QPoint p2);
    void windowSelected(QRect window);
    void startScrolling(const CaptureRequest& request);
    // The overlay's answer for a scrolling capture.
    void scrollPicked(QPoint p1, QPoint p2, const QRect& window);
    void scrollArea(const QRect& chosen);
    void scrollFinished(const QImage& picture, const QString& reason);
    void deliver(const QPixmap& picture, const QString& error = QString());
    // Grabs the desktop with the pointer as the current request wants it
    // and hands the picture to done (later where the portal answers later);
    // a refused grab goes to refused with its reason, by default ending the
    // capture with it.
    void grabThen(const std::function<void(const QPixmap&)>& done,
                  const std::function<void(const QString&)>& refused = {});

    CaptureHost* host;
    CaptureDelay* delay;
    QPointer<QWidget> dialogParent;
    QPointer<SelectRegion> selectionOverlay;
    // The grab the overlay shows, cut down to the selection afterwards.
    QPixmap grabbed;
    bool regionSelecting = false;
    CaptureRequest current;
    CaptureRequest delayed;
    QString title;
    QRect area;
    // The windows offered by the open window overlay.
    QVector<QPair<QRect, QString>> offered;
    // Their application areas, in the same order.
    QVector<QRect> offeredClients;
    QPointer<ScrollSession> scrolling;
    QPointer<ScrollCaptureBar> scrollBar;
    // A full-screen grab was asked for and has not come yet.
    bool grabPending = false;
};
