// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "app/editorhost.h"
#include "editor/screenshot.h"

class AfterCapture;
class AllFilesEntry;
class Analytics;
class CaptureController;
class CaptureJobServer;
class CaptureJobs;
class DesktopNotices;
class EditorRecovery;
class ClipboardSync;
class HistoryKeeper;
class HistoryWriter;
class HomeWindowHost;
class HotkeyService;
class InstanceChannel;
class LanguageSwitcher;
class NetworkContext;
class PushChannel;
class TextCapture;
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
    CaptureJobs* jobs() const;
    AfterCapture* afterCaptures() const { return afterCapture; }
    UploadLauncher* uploads() const { return uploadLauncher; }
    HistoryWriter* history() const;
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
    Screenshot* editor() { return editorHost->editor(); }
    // Opens an image or project file ("zorvane open FILE") in the editor.
    void openPath(const QString& path) { editorHost->openPath(path); }
    // The editor window if it was built.
    Screenshot* existingEditor() const { return editorHost->existing(); }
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
    // The capture history: what leaves the editor is kept; its window.
    void connectHistory();
    // The editor window's wiring to the services it talks to.
    void connectEditor(Screenshot* editor);
    // The editor's picture kept safe from a crash, and brought back.
    void connectRecovery();
    // Capture text: a region read for its text and codes.
    void connectText();
    template <typename Source> void connectAnalytics(Source* source);

    NetworkContext* networkContext;
    LanguageSwitcher* languageSwitcher;
    Analytics* analyticsSender;
    TrayIcon* trayIcon;
    DesktopNotices* notices;
    WindowCoordinator* coordinator;
    HotkeyService* hotkeyService;
    CaptureController* captureController;
    CaptureJobServer* jobServer;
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
    EditorHost* editorHost;
    HistoryKeeper* historyKeeper = nullptr;
    HomeWindowHost* homeHost = nullptr;
};
