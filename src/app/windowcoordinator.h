// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capturecontroller.h"
#include "capturehost.h"
#include "screenshot.h"

#include <QObject>
#include <QPointer>

// Knows which windows are open and decides what may start while they are:
// no capture while a selection overlay or a modal dialog has the user (a
// hotkey pressed then is ignored, so the picture behind a Save As dialog
// stays the one that dialog saves).
class WindowCoordinator : public QObject, public CaptureHost {
    Q_OBJECT
public:
    explicit WindowCoordinator(QObject* parent = nullptr);

    void setEditor(Screenshot* window) { editor = window; }
    void setCapture(CaptureController* controller) { capture = controller; }
    // The uploaded files window while it is open.
    void setLastFiles(QWidget* window) { lastFiles = window; }
    QWidget* lastFilesWindow() const { return lastFiles; }

    bool captureAllowed() override;
    bool modalDialogOpen() const override;
    bool editorVisible() const override;
    void hideEditorForGrab() override;
    void minimizeEditor() override;

public slots:
    // Quits unless the editor holds work the user does not want to lose.
    void requestQuit();

    // A click on the tray icon over the open editor first closes every open
    // dialog (upload boxes included).
    void closeDialogsOverEditor();

private:
    QPointer<Screenshot> editor;
    QPointer<CaptureController> capture;
    QPointer<QWidget> lastFiles;
};
