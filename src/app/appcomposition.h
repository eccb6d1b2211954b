// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>

#include "editor/screenshot.h"

class AfterCapture;
class AllFilesEntry;
class HistoryWindow;
class HomeWindow;
class HistoryWriter;
class Analytics;
class CaptureController;
class CaptureJobs;
class DesktopNotices;
class EditorRecovery;
class ClipboardSync;
class HotkeyService;
class InstanceChannel;
class LanguageSwitcher;
class NetworkContext;
class PushChannel;
class TextCapture;
class TrayHostWatch;
class TrayIcon;
class UpdateService;
class UploadLauncher;
class VideoEntry;
class WindowCoordinator;

// Builds the program's services and connects them; it does nothing else.
// The editor window is built when the first picture arrives, so a process
// that only sits in the tray stays small.
class AppComposition : public QObject {
    Q_OBJECT
public:
    explicit AppComposition(QObject* parent = nullptr);
    ~AppComposition() override;

    TrayIcon* tray() const { return trayIcon; }
    DesktopNotices* desktopNotices() const { return notices; }
    HotkeyService* hotkeys() const { return hotkeyService; }
    CaptureController* capture() const { return captureController; }
    CaptureJobs* jobs() const { return captureJobs; }
    AfterCapture* afterCaptures() const { return afterCapture; }
    UploadLauncher* uploads() const { return uploadLauncher; }
    HistoryWriter* history() const { return historyWriter; }
    Analytics* analytics() const { return analyticsSender; }
    LanguageSwitcher* language() const { return languageSwitcher; }
    NetworkContext* network() const { return networkContext; }
    WindowCoordinator* windows() const { return coordinator; }
    UpdateService* updates() const { return updateService; }
    AllFilesEntry* allFiles() const { return allFilesEntry; }
    ClipboardSync* clipboardSync() const { return clipboardSyncer; }
    PushChannel* push() const { return pushChannel; }
    VideoEntry* video() const { return videoEntry; }
    TextCapture* text() const { return textCapture; }
    EditorRecovery* recovery() const { return editorRecovery; }
    // The editor window, built on first use.
    Screenshot* editor();
    // Opens an image or project file ("zorvane open FILE") in the editor.
    void openPath(const QString& path);
    // The editor window if it was built.
    Screenshot* existingEditor() const { return editorWindow; }
    // Zorvane's own window ("zorvane show"), built on first use; in front
    // with the keyboard, or else behind the windows shown.
    void showHomeWindow(bool toFront = true);

private:
    void connectTray();
    void connectCapture();
    void connectSettings();
    void connectAllFiles();
    void connectCloudSync();
    void connectVideo();
    void connectJobs();
    // The capture history: what leaves the editor is kept; its window.
    void connectHistory();
    void connectEditorHistory();
    void openHistory();
    // Pins a picture of the editor or a job over the place it was captured.
    void pin(const QPixmap& picture);
    // Uploads the picture at path (a temporary file the upload owns); the
    // history record id (none when empty) gets its link.
    void uploadKept(const QString& path, const UploadRules* rules, const QFuture<QString>& record);
    // The editor's picture kept safe from a crash, and brought back.
    void connectRecovery();
    // Capture text: a region read for its text and codes.
    void connectText();
    void startTextCapture();
    // Zorvane's own window where no tray icon shows, and on request.
    void connectHomeWindow();
    template <typename Source> void connectAnalytics(Source* source);
    // Says that the editor's unsaved picture went to the history, once no
    // capture is under way (a notice then would be in the grab).
    void tellKeptWork();

    NetworkContext* networkContext;
    LanguageSwitcher* languageSwitcher;
    Analytics* analyticsSender;
    TrayIcon* trayIcon;
    DesktopNotices* notices;
    WindowCoordinator* coordinator;
    HotkeyService* hotkeyService;
    CaptureController* captureController;
    CaptureJobs* captureJobs;
    AfterCapture* afterCapture;
    UploadLauncher* uploadLauncher;
    InstanceChannel* instanceChannel;
    UpdateService* updateService;
    AllFilesEntry* allFilesEntry;
    ClipboardSync* clipboardSyncer = nullptr;
    PushChannel* pushChannel = nullptr;
    VideoEntry* videoEntry;
    TextCapture* textCapture = nullptr;
    EditorRecovery* editorRecovery = nullptr;
    // The capture job whose picture is to be read; 0 when none runs.
    quint64 textJob = 0;
    quint64 textJobsStarted = 0;
    QPointer<Screenshot> editorWindow;
    bool keptWorkUntold = false;
    QPointer<HistoryWindow> historyWindow;
    TrayHostWatch* trayHosts = nullptr;
    QPointer<HomeWindow> homeWindow;
    // The record of the editor's picture whose upload is asked for next.
    // Pictures to the capture history, off the GUI thread.
    HistoryWriter* historyWriter = nullptr;
    // The record of the upload about to start.
    QFuture<QString> pendingUploadRecord;
};
