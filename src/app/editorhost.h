// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class AfterCapture;
class CaptureController;
class QPixmap;
class Screenshot;
class WindowCoordinator;

// Where pictures meet the editor window: it builds the window on the first
// picture (a process that only sits in the tray stays small), sends a
// capture out as the settings say or else into the editor, and routes the
// capture controller's opened, dropped and added pictures to it.
class EditorHost : public QObject {
    Q_OBJECT
public:
    EditorHost(CaptureController* capture, AfterCapture* afterCapture,
               WindowCoordinator* coordinator, QObject* parent = nullptr);

    // The editor window, built on first use.
    Screenshot* editor();
    // The editor window if it was built.
    Screenshot* existing() const { return window; }
    // A captured picture goes out as the settings say, or else to the
    // editor; with makeWay, the editor's unsaved work makes way for it first
    // (a capture the controller started has asked that already).
    void takeCapture(const QPixmap& picture, bool makeWay);
    // A picture for the editor alone, after its unsaved work made way.
    void showInEditor(const QPixmap& picture);
    // Opens an image or project file in the editor.
    void openPath(const QString& path);
    // Pins a picture of the editor or a job over the place it was captured.
    void pin(const QPixmap& picture);

signals:
    // The editor window was just built: the services it talks to connect.
    void editorBuilt(Screenshot* editor);
    // The editor's unsaved picture went to the history; said once no
    // capture is under way (a notice then would be in the grab).
    void workKept();

private:
    void tellKeptWork();

    CaptureController* capture;
    AfterCapture* afterCapture;
    WindowCoordinator* coordinator;
    QPointer<Screenshot> window;
    bool keptWorkUntold = false;
};
