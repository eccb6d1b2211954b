// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/capturecontroller.h"

#include "capture/capturedelay.h"
#include "capture/captureflow.h"
#include "capture/capturehost.h"
#include "capture/desktopgrabber.h"
#include "capture/imageopendialog.h"
#include "capture/manualscrollcapture.h"
#include "capture/scrollcapture.h"
#include "capture/scrollcapturebar.h"
#include "capture/selectregion.h"
#include "core/appsettings.h"
#include "core/dialogs.h"
#include "platform/platform.h"
#include "platform/screensource.h"
#include "platform/scrollinput.h"
#include "platform/windowsource.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Spans every screen; with no primary screen it is an empty rectangle, so the translations below
// shift nothing and the intersections come out empty.
QRect virtualDesktop()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->virtualGeometry() : QRect();
}

// The pixels of a grab that show the rectangle part of the desktop (in
// logical coordinates from the desktop's top-left): a grab may have more
// pixels than the desktop has logical ones.
QRect pixelsOf(const QPixmap& shot, const QRect& part)
{
    // The logical rectangle is turned into the grab's device pixels with its own ratio, then
    // clipped to the grab, so copy() never reads past its edges.
    return ScreenSource::deviceRect(part, shot.devicePixelRatio()).intersected(shot.rect());
}

// The part of a grab that shows the desktop rectangle area.
QPixmap grabPart(const QPixmap& shot, const QRect& area)
{
    // Desktop coordinates can be negative when a screen lies left of or above the primary one. For
    // example, with the desktop starting at (-1920, 0), a window at (-1800, 100) becomes (120,
    // 100) in the grab. An empty part gives a null picture, which deliver treats as nothing taken.
    const QRect part = pixelsOf(shot, area.translated(-virtualDesktop().topLeft()));
    return part.isEmpty() ? QPixmap() : shot.copy(part);
}

// What a capture gives is its pixels as they are, one to a pixel of the
// picture, whatever the scale of the screen they came from.
QPixmap asTaken(QPixmap picture)
{
    // A 2x grab of a 100x50 logical region has 200x100 pixels; with the ratio set to 1 it is shown
    // and saved as 200x100.
    if (!picture.isNull() && picture.devicePixelRatio() != 1.0)
        picture.setDevicePixelRatio(1.0);
    return picture;
}

} // namespace

CaptureController::CaptureController(CaptureHost* host, QObject* parent)
    : QObject(parent), host(host), delay(new CaptureDelay(this))
{
    connect(delay, &CaptureDelay::tick, this, &CaptureController::countdown);
    // run is called directly here, so the host is not asked again when the countdown ends.
    connect(delay, &CaptureDelay::elapsed, this, [this] {
        emit countdown(0);
        run(delayed);
    });
    // A job waiting on the delay still gets its answer: a null picture with no error, which means
    // the user gave up. A plain capture only clears the countdown.
    connect(delay, &CaptureDelay::cancelled, this, [this] {
        emit countdown(0);
        if (delayed.job)
            emit jobFinished(delayed.job, QPixmap(), QString());
    });
}

CaptureController::~CaptureController()
{
    // The overlay and the scroll bar are top-level widgets without a parent, so they are deleted
    // here. The QPointers are null when the widgets are already gone.
    delete selectionOverlay;
    delete scrollBar;
}

bool CaptureController::isDelaying() const
{
    return delay->isRunning();
}

bool CaptureController::start(const CaptureRequest& request)
{
    // Asked first: an open Settings window comes forward.
    if (!host->captureAllowed() || regionSelecting || scrolling || isDelaying())
        return false;
    // A delayed request is only stored; true means it was accepted, not that it ran. While it
    // counts down, isDelaying makes any further start fail.
    if (request.delayMs > 0) {
        delayed = request;
        delay->start(request.delayMs);
        return true;
    }
    run(request);
    return true;
}

void CaptureController::grabThen(const std::function<void(const QPixmap&)>& done,
                                 const std::function<void(const QString&)>& refused)
{
    // Drawn draws the pointer and AsSet follows the setting; any other value leaves it out.
    bool pointer = current.pointer == CaptureRequest::Pointer::Drawn;
    if (current.pointer == CaptureRequest::Pointer::AsSet)
        pointer = AppSettings::value(Keys::includePointer).toBool();
    // Stays true until the grab's answer comes back; clickCapture and isCapturing read it.
    grabPending = true;
    DesktopGrabber::grabAsync(
        pointer, this, [this, done, refused](const QPixmap& picture, const QString& failure) {
            grabPending = false;
            // A null picture without a failure text still goes to done, which decides what that
            // means: the overlay gives up quietly, and a full-screen capture is delivered as
            // cancelled.
            if (!picture.isNull() || failure.isEmpty())
                done(picture);
            else if (refused)
                refused(failure);
            else
                deliver(QPixmap(), failure);
        });
}

void CaptureController::run(const CaptureRequest& request)
{
    // Title and area are reset so a failed capture never reports the previous picture's window or
    // place.
    current = request;
    title.clear();
    area = QRect();
    const bool forWindow = request.mode == CaptureRequest::Mode::Window ||
                           request.mode == CaptureRequest::Mode::ActiveWindow;
    if (forWindow && !Platform::windows()->listsWindows()) {
        // Said before anything moves (the editor keeps its picture): the
        // desktop keeps its windows to itself, and a click would capture
        // the whole screen instead.
        const QString why = tr("This desktop does not let programs capture a single window. "
                               "Capture a region around it instead.");
        // Cleared so a later deliver cannot answer this job a second time.
        current = CaptureRequest();
        if (request.job)
            emit jobFinished(request.job, QPixmap(), why);
        else
            emit captureFailed(why);
        return;
    }
    // A job from outside leaves the editor's picture alone.
    if (!request.job) {
        // The user kept the editor's work, so the capture ends here with no signal at all.
        if (!host->makeWayForPicture())
            return;
        if (host->editorVisible())
            host->hideEditorForGrab();
        emit captureStarted();
    } else {
        emit jobStarted();
    }
    using M = CaptureRequest::Mode;
    switch (request.mode) {
    case M::FullScreen:
        // current is set again from the copy: startAddPictureCapture, for example, may replace it
        // while an asynchronous grab is pending, and deliver answers whatever job current holds.
        grabThen([this, request](const QPixmap& shot) {
            current = request;
            deliver(shot);
        });
        emit analyticsEvent(QStringLiteral("ec=CaptureAction&ea=CaptureFullScreen"));
        break;
    case M::Region:
        openSelectionOverlay(Mode::NewPicture);
        emit analyticsEvent(QStringLiteral("ec=CaptureAction&ea=CaptureRegion"));
        break;
    case M::Window:
        openSelectionOverlay(Mode::Window);
        emit analyticsEvent(QStringLiteral("ec=CaptureAction&ea=CaptureWindow"));
        break;
    case M::ActiveWindow: {
        const WindowSource::Window window = Platform::windows()->active();
        // With no focused window, a job gets the error text; otherwise captureFailed and then
        // captureCancelled are emitted.
        if (window.isNull()) {
            deliver({}, tr("No window has the focus."));
            break;
        }
        grabThen([this, request, window](const QPixmap& shot) {
            current = request;
            title = window.title;
            area = window.frame;
            // area is the window's frame, not its client area, so the cut includes whatever the
            // frame covers.
            deliver(grabPart(shot, window.frame));
        });
        emit analyticsEvent(QStringLiteral("ec=CaptureAction&ea=CaptureActiveWindow"));
        break;
    }
    case M::LastRegion: {
        // The region is stored as text by selectionFinished; when no usable rectangle comes back
        // from it, the overlay opens and no analytics event is sent.
        const QRect last = CaptureFlow::rectFromText(AppSettings::text(Keys::lastRegion));
        if (last.isEmpty()) {
            // Nothing to repeat yet: the region is chosen now.
            openSelectionOverlay(Mode::NewPicture);
            break;
        }
        grabThen([this, request, last](const QPixmap& shot) {
            current = request;
            area = last;
            deliver(grabPart(shot, last));
        });
        emit analyticsEvent(QStringLiteral("ec=CaptureAction&ea=CaptureLastRegion"));
        break;
    }
    case M::Scroll:
        startScrolling(request);
        emit analyticsEvent(QStringLiteral("ec=CaptureAction&ea=CaptureScroll"));
        break;
    }
}

void CaptureController::deliver(const QPixmap& shown, const QString& error)
{
    const QPixmap picture = asTaken(shown);
    if (current.job) {
        // The job number is taken and cleared before the signal, so a slot that leads to another
        // deliver cannot answer the same job again.
        const quint64 job = current.job;
        current.job = 0;
        emit jobFinished(job, picture, error);
    } else if (picture.isNull()) {
        // captureFailed comes only with a reason; captureCancelled follows for any null picture
        // that is not a job.
        if (!error.isEmpty())
            emit captureFailed(error);
        emit captureCancelled();
    } else {
        emit pictureCaptured(picture);
    }
}

void CaptureController::clickCapture()
{
    // Not even the editor moves while a dialog over it waits for an answer;
    // an open Settings window comes forward instead.
    if (!host->captureAllowed())
        return;
    // Unsaved work is kept (or given up) while the editor is still there.
    if (!host->makeWayForPicture())
        return;
    if (host->editorVisible())
        host->hideEditorForGrab();
    // The host is asked a second time, after the editor has been hidden.
    if (isDelaying() || !host->captureAllowed())
        return;
    // One grab at a time: a second click while the portal answers is lost.
    if (grabPending)
        return;
    // run asks makeWayForPicture again; the editor is already hidden, so it is not hidden a second
    // time.
    run(CaptureRequest{CaptureRequest::Mode::FullScreen});
}

void CaptureController::clickCaptureRegion()
{
    if (isDelaying() || !host->captureAllowed())
        return;
    // With the editor open, a region click adds a picture below the current one instead of
    // replacing it.
    if (host->editorVisible()) {
        startAddPictureCapture();
        return;
    }
    run(CaptureRequest{CaptureRequest::Mode::Region});
}

void CaptureController::clickCaptureWindow()
{
    // These clicks go through start, which refuses while a selection, a scroll or a delay is
    // running.
    start(CaptureRequest{CaptureRequest::Mode::Window});
}

void CaptureController::clickCaptureActiveWindow()
{
    start(CaptureRequest{CaptureRequest::Mode::ActiveWindow});
}

void CaptureController::clickCaptureLastRegion()
{
    start(CaptureRequest{CaptureRequest::Mode::LastRegion});
}

void CaptureController::clickCaptureScroll()
{
    start(CaptureRequest{CaptureRequest::Mode::Scroll});
}

void CaptureController::captureAfter(int seconds, CaptureRequest::Mode mode)
{
    CaptureRequest request{mode};
    // 3 seconds become 3000 ms. Zero or a negative count leaves delayMs at 0 or below, so start
    // runs the capture at once.
    request.delayMs = seconds * 1000;
    start(request);
}

void CaptureController::cancelDelay()
{
    delay->cancel();
}

void CaptureController::startAddPictureCapture()
{
    if (regionSelecting || isDelaying() || !host->captureAllowed())
        return;
    // An added picture is never a job; the reset also keeps an old job from taking it.
    current = CaptureRequest();
    // Also hides Zorvane's own window, so neither window appears in the grab the overlay shows.
    host->minimizeEditor();
    openSelectionOverlay(Mode::AddToPicture);
    emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=Tools.AddPicture"));
}

void CaptureController::openSelectionOverlay(Mode mode)
{
    // Set before the grab, which may answer later, so start refuses during that wait too.
    regionSelecting = true;
    offered.clear();
    offeredClients.clear();
    // The window list is read once here. offered and offeredClients are filled in the same order,
    // so an index into one fits the other.
    if (mode == Mode::Window || mode == Mode::ScrollPick)
        for (const WindowSource::Window& window : Platform::windows()->windows()) {
            offered.append({window.frame, window.title});
            offeredClients.append(window.client);
        }
    // The overlay shows the desktop as it was when the capture began: where
    // the picture comes later (the portal), the overlay opens then.
    // Nothing to select on (no screen, or the portal refused): the
    // capture ends, with the reason when there is one.
    const auto giveUp = [this, mode](const QString& reason) {
        // An added picture always gets its answer through pictureAdded, even a null one, so the
        // editor can come back; the other modes end through deliver.
        regionSelecting = false;
        if (mode != Mode::AddToPicture)
            return deliver(QPixmap(), reason);
        if (!reason.isEmpty())
            emit captureFailed(reason);
        emit pictureAdded(QPixmap());
    };
    grabThen(
        [this, mode, giveUp](const QPixmap& picture) {
            if (picture.isNull())
                return giveUp(QString());
            grabbed = picture;
            showSelectionOverlay(mode);
        },
        giveUp);
}

void CaptureController::showSelectionOverlay(Mode mode)
{
    // A new overlay each time, with no parent; exactly one regionSelected connection is made,
    // chosen by mode.
    selectionOverlay = new SelectRegion;
    if (mode == Mode::AddToPicture)
        connect(selectionOverlay, &SelectRegion::regionSelected, this,
                &CaptureController::regionSelectedAddToMainPic);
    else if (mode == Mode::ScrollPick)
        connect(selectionOverlay, &SelectRegion::regionSelected, this,
                [this](QPoint p1, QPoint p2) { scrollPicked(p1, p2, QRect()); });
    else
        connect(selectionOverlay, &SelectRegion::regionSelected, this,
                &CaptureController::regionSelected);
    if (mode == Mode::Window || mode == Mode::ScrollPick) {
        QVector<QRect> areas;
        for (const auto& window : offered)
            areas << window.first;
        selectionOverlay->pickWindows(areas);
        if (mode == Mode::Window)
            connect(selectionOverlay, &SelectRegion::windowSelected, this,
                    &CaptureController::windowSelected);
        else
            connect(selectionOverlay, &SelectRegion::windowSelected, this,
                    [this](QRect window) { scrollPicked(QPoint(), QPoint(), window); });
    }
    // The overlay draws the grab with its top-left at the desktop's corner, which may be negative.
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

QPixmap CaptureController::closeOverlay()
{
    if (selectionOverlay) {
        // Hiding the overlay reports a cancellation; this answer is final.
        disconnect(selectionOverlay, nullptr, this, nullptr);
        selectionOverlay->hide();
        selectionOverlay->deleteLater();
    }
    regionSelecting = false;
    QPixmap picture;
    // The swap hands the grab to the caller and leaves grabbed null, so the overlay's picture is
    // not kept in memory.
    std::swap(picture, grabbed);
    return picture;
}

void CaptureController::selectionFinished(Mode mode, QPoint p1, QPoint p2)
{
    QPixmap picture = closeOverlay();
    // Both points at (-1, -1) is how the overlay reports Escape; scrollPicked reads it the same
    // way.
    const bool cancelled = p1 == QPoint(-1, -1) && p2 == QPoint(-1, -1);
    if (!cancelled) {
        const QRect desktop = virtualDesktop();
        // A null result keeps the whole grab, and area stays null, meaning the whole desktop.
        const QRect part = CaptureFlow::selectedRect(p1, p2, desktop);
        if (!part.isNull()) {
            picture = picture.copy(pixelsOf(picture, part));
            // Stored in desktop coordinates, the same form grabPart expects when LastRegion
            // repeats it.
            AppSettings::setValue(Keys::lastRegion,
                                  CaptureFlow::rectText(part.translated(desktop.topLeft())));
            if (mode != Mode::AddToPicture)
                area = part.translated(desktop.topLeft());
        }
    }
    if (mode == Mode::AddToPicture)
        emit pictureAdded(cancelled ? QPixmap() : asTaken(picture));
    else
        deliver(cancelled ? QPixmap() : picture);
}

void CaptureController::windowSelected(QRect window)
{
    // If several offered windows share that frame, the last one's title wins; with no match the
    // title stays empty from run.
    for (const auto& offer : offered)
        if (offer.first == window)
            title = offer.second;
    area = window;
    deliver(grabPart(closeOverlay(), window));
}

void CaptureController::openFile()
{
    openFile(QString());
}

void CaptureController::openFile(QString path)
{
    open(path, false);
}

void CaptureController::open(QString path, bool dropped)
{
    // A cancelled file dialog ends quietly, with no message.
    if (path.isEmpty()) {
        path = ImageOpenDialog::ask(dialogParent);
        if (path.isEmpty())
            return;
    }
    // Projects are the editor's to read.
    if (CaptureFlow::isProject(path)) {
        emit projectOpened(path);
        return;
    }
    const QPixmap image = CaptureFlow::loadImage(path);
    if (image.isNull()) {
        Dialogs::message(
            dialogParent, QMessageBox::NoIcon, QString(),
            QCoreApplication::translate("Screenshot", "Image very small or is broken!"));
        return;
    }
    if (dropped) {
        emit pictureDropped(image);
    } else {
        // An opened file was not taken from the desktop, so no area is reported; a dropped one is
        // only stacked below, so area is left alone.
        area = QRect();
        emit pictureOpened(image);
    }
}

void CaptureController::openDroppedFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        // Chosen by file name only; other files are skipped without a word, and an unreadable
        // image still gets the message in open.
        if (CaptureFlow::isDroppableImage(path) || CaptureFlow::isProject(path))
            open(path, true);
    }
}

void CaptureController::startScrolling(const CaptureRequest& request)
{
    // Where the wheel cannot be turned for the user, the user turns it
    // while the desktop's screen cast is watched.
    const bool byHand = !Platform::scrollInput()->canScroll();
    if (byHand && !ManualScrollCapture::available()) {
        deliver({}, tr("This desktop does not let programs scroll other windows, so a "
                       "scrolling capture cannot run here."));
        return;
    }
    // A region given in the request is used without an overlay, clipped to the desktop first.
    if (!request.region.isEmpty()) {
        const QRect part = request.region.intersected(virtualDesktop());
        if (part.isEmpty()) {
            deliver({}, tr("The region to scroll lies outside the desktop."));
            return;
        }
        return scrollArea(part);
    }
    // Which window is under the pointer is not known where the user
    // scrolls by hand (Wayland): the region is picked there too.
    if (!request.job || byHand)
        return openSelectionOverlay(Mode::ScrollPick);
    const QPoint pointer = QCursor::pos();
    // The first listed window whose frame holds the pointer is scrolled, by its client area.
    for (const WindowSource::Window& window : Platform::windows()->windows())
        if (window.frame.contains(pointer)) {
            title = window.title;
            return scrollArea(window.client.intersected(virtualDesktop()));
        }
    deliver({}, tr("There is no window under the pointer to scroll."));
}

void CaptureController::scrollPicked(QPoint p1, QPoint p2, const QRect& window)
{
    // The overlay is off the screen before the first grab.
    const QPointer<QWidget> overlay = selectionOverlay.data();
    closeOverlay();
    if (overlay)
        Platform::waitUntilWithdrawn(overlay, 1000);
    const QRect desktop = virtualDesktop();
    // A picked window scrolls its client area when it is found among the offered windows;
    // otherwise its whole frame is scrolled.
    if (!window.isNull()) {
        for (int i = 0; i < offered.size(); ++i)
            if (offered[i].first == window) {
                title = offered[i].second;
                return scrollArea(offeredClients[i].intersected(desktop));
            }
        return scrollArea(window);
    }
    if (p1 == QPoint(-1, -1) && p2 == QPoint(-1, -1))
        return deliver(QPixmap());
    const QRect part = CaptureFlow::selectedRect(p1, p2, desktop);
    // A null selection scrolls the whole desktop; otherwise the overlay-relative rectangle is
    // moved back to desktop coordinates.
    scrollArea(part.isNull() ? desktop : part.translated(desktop.topLeft()));
}

void CaptureController::scrollArea(const QRect& chosen)
{
    scrollBar = new ScrollCaptureBar;
    const bool byHand = !Platform::scrollInput()->canScroll();
    if (byHand)
        scrollBar->askToScroll();
    QRect scrolled = chosen;
    // Where the screen has no room beside the area, the bar sits over its
    // top: the rows under it are left out, or no two grabs would join.
    const QRect bar = scrollBar->placeBeside(chosen);
    // For example, with an area running from 100 to 900 and a bar from 100 to 140, the area starts
    // at 141. A bar reaching the area's bottom or below leaves it as it was.
    if (bar.intersects(scrolled) && bar.bottom() < scrolled.bottom())
        scrolled.setTop(bar.bottom() + 1);
    area = scrolled;
    const int maxHeight = AppSettings::value(Keys::scrollCaptureMaxHeight).toInt();
    if (byHand)
        scrolling = new ManualScrollCapture(scrolled, maxHeight, this);
    else
        scrolling = new ScrollCapture(scrolled, maxHeight, this);
    // The bar shows the height so far and can stop the session, which answers through
    // scrollFinished.
    connect(scrolling, &ScrollSession::progress, scrollBar, &ScrollCaptureBar::setHeight);
    connect(scrollBar, &ScrollCaptureBar::stopRequested, scrolling, &ScrollSession::stop);
    connect(scrolling, &ScrollSession::finished, this, &CaptureController::scrollFinished);
    scrollBar->show();
    // A Wayland window lands where the compositor likes, perhaps over
    // the area.
    Platform::keepPlaced(scrollBar);
    scrollBar->raise();
    scrollBar->activateWindow();
    // Started only once the bar has been shown and placed, so the bar's position is known before
    // scrolling begins.
    scrolling->start();
}

void CaptureController::stopScrollCapture()
{
    if (scrolling)
        scrolling->stop();
}

void CaptureController::scrollFinished(const QImage& picture, const QString& reason)
{
    // deleteLater is used because this slot runs from the session's own finished signal.
    if (scrollBar) {
        scrollBar->hide();
        scrollBar->deleteLater();
    }
    if (scrolling)
        scrolling->deleteLater();
    scrolling = nullptr;
    // A reason with a picture is a note and the picture still arrives; a reason without one
    // becomes the error that ends the capture.
    if (!reason.isEmpty() && !picture.isNull())
        emit captureNote(reason);
    deliver(QPixmap::fromImage(picture), picture.isNull() ? reason : QString());
}
