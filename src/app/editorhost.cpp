// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/editorhost.h"

#include "app/aftercapture.h"
#include "app/windowcoordinator.h"
#include "capture/capturecontroller.h"
#include "capture/captureflow.h"
#include "core/appsettings.h"
#include "core/settingsstore.h"
#include "editor/pinwindow.h"
#include "editor/screenshot.h"

#include <QTimer>

// The editor window is built only by editor(). Handlers that just reset it or tell of kept work
// check window first, so a capture alone never builds the window; handlers that bring a picture
// call editor() and build it if needed.
EditorHost::EditorHost(CaptureController* capture, AfterCapture* afterCapture,
                       WindowCoordinator* coordinator, QObject* parent)
    : QObject(parent), capture(capture), afterCapture(afterCapture), coordinator(coordinator)
{
    connect(capture, &CaptureController::captureStarted, this, [this] {
        if (window)
            window->resetDocument();
    });
    // A cancelled capture ends the grab, so kept work held back while it ran can now be told.
    connect(capture, &CaptureController::captureCancelled, this, [this] {
        if (window)
            window->resetDocument();
        tellKeptWork();
    });
    connect(capture, &CaptureController::pictureCaptured, this,
            [this](const QPixmap& picture) { takeCapture(picture, false); });
    // A command-line job's end is the other point where a held-back notice may go out.
    connect(capture, &CaptureController::jobFinished, this, &EditorHost::tellKeptWork);
    connect(capture, &CaptureController::pictureOpened, this,
            [this](const QPixmap& picture) { editor()->replacePicture(picture); });
    connect(capture, &CaptureController::pictureDropped, this,
            [this](const QPixmap& picture) { editor()->openPicture(picture); });
    connect(capture, &CaptureController::projectOpened, this,
            [this](const QString& path) { editor()->openProject(path); });
    connect(capture, &CaptureController::pictureAdded, this,
            [this](const QPixmap& picture) { editor()->addPicture(picture); });
}

// Builds and wires the window once. window is a QPointer, so if that window is destroyed it turns
// null and the next call builds and wires a new one.
Screenshot* EditorHost::editor()
{
    if (window)
        return window;
    window = new Screenshot;
    coordinator->setEditor(window);
    capture->setDialogParent(window);
    connect(window, &Screenshot::addPictureRequested, capture,
            &CaptureController::startAddPictureCapture);
    connect(window, &Screenshot::filesDropped, capture, &CaptureController::openDroppedFiles);
    connect(window, &Screenshot::pinRequested, this, &EditorHost::pin);
    // The flag is set now, but the notice waits one turn of the event loop. A capture started in
    // the same turn is then already under way, and tellKeptWork holds the notice until that
    // capture ends.
    connect(window, &Screenshot::pictureKept, this, [this] {
        keptWorkUntold = true;
        // After the capture that asked for it has begun, if one did.
        QTimer::singleShot(0, this, &EditorHost::tellKeptWork);
    });
    SettingsStore::instance().watch(Keys::externalEditor, window.data(),
                                    &Screenshot::updateExternalEditorButton);
    // Emitted after all wiring, so receivers get a window that is fully connected.
    emit editorBuilt(window);
    return window;
}

void EditorHost::takeCapture(const QPixmap& picture, bool makeWay)
{
    // The capture is over, so any notice held back during it goes out first.
    tellKeptWork();
    const QString title = capture->pictureTitle();
    // When run returns false, the editor is neither built nor shown.
    if (!afterCapture->run(picture, title, AfterCapture::actions()))
        return;
    // With no window built there is no unsaved work, so nothing has to make way.
    if (makeWay && window && !window->makeWayForPicture())
        return;
    editor()->showCapture(picture);
    editor()->setPictureTitle(title);
}

void EditorHost::showInEditor(const QPixmap& picture)
{
    if (window && !window->makeWayForPicture())
        return;
    editor()->showCapture(picture);
}

void EditorHost::openPath(const QString& path)
{
    if (CaptureFlow::isProject(path))
        editor()->openProject(path);
    else
        capture->openFile(path);
}

// The pin window is placed over capture->pictureArea().
void EditorHost::pin(const QPixmap& picture)
{
    (new PinWindow(picture))->showOver(capture->pictureArea());
}

// Tells each kept picture once. While a capture is under way it is held back; captureCancelled,
// jobFinished and takeCapture call this again.
void EditorHost::tellKeptWork()
{
    if (!keptWorkUntold || capture->isCapturing())
        return;
    keptWorkUntold = false;
    emit workKept();
}
