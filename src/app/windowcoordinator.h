// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/capturecontroller.h"
#include "capture/capturehost.h"
#include "editor/screenshot.h"
#include "settings/settings.h"

#include <QObject>
#include <QPointer>

class HotkeyService;
class LanguageSwitcher;
class QNetworkAccessManager;

// Knows which windows are open and decides what may start while they are:
// no capture while a selection overlay or a modal dialog has the user (a
// hotkey pressed then is ignored, so the picture behind a Save As dialog
// stays the one that dialog saves). While the Settings window is open a
// capture only brings it to the front.
class WindowCoordinator : public QObject, public CaptureHost {
    Q_OBJECT
public:
    explicit WindowCoordinator(QObject* parent = nullptr);
    ~WindowCoordinator() override;

    void setEditor(Screenshot* window) { editor = window; }
    // Zorvane's own window, kept out of the pictures too.
    void setHomeWindow(QWidget* window) { homeWindow = window; }
    void setCapture(CaptureController* controller) { capture = controller; }
    // The manager the Settings window's requests go through (not owned).
    void setNetwork(QNetworkAccessManager* manager) { network = manager; }
    // The global hotkeys are released while the Settings window is open, so
    // the keys typed for new ones reach it, and taken again from the
    // settings when it closes: once per window, however many keys were
    // typed. The window marks the keys another program holds.
    void setHotkeys(HotkeyService* service) { hotkeys = service; }
    // The language the Settings window chooses is switched to at once.
    void setLanguage(LanguageSwitcher* switcher) { language = switcher; }

    // The open Settings window, or none.
    Settings* settings() const { return settingsWindow; }
    // The uploaded files window while it is open.
    void setLastFiles(QWidget* window) { lastFiles = window; }
    QWidget* lastFilesWindow() const { return lastFiles; }

    bool captureAllowed() override;
    bool modalDialogOpen() const override;
    bool editorVisible() const override;
    void hideEditorForGrab() override;
    void minimizeEditor() override;
    bool makeWayForPicture() override;

public slots:
    // A capture starts: Zorvane's window leaves the screen before the grab,
    // and comes back (behind what the capture shows) when it ends.
    void hideHomeWindowForGrab();
    void bringBackHomeWindow(bool toFront);

    // Quits unless the editor holds work the user does not want to lose.
    void requestQuit();

    // A click on the tray icon over the open editor first closes every open
    // dialog (upload boxes included).
    void closeDialogsOverEditor();

    // Opens the Settings window, or brings the open one to the front; does
    // nothing while a region is being selected.
    void openSettings();
    // The same, on the given tab (the account tab for signed-out users,
    // with why they are sent there).
    void openSettingsOnTab(int tab, const QString& why = QString());
    // The Settings window was closed: it goes.
    void closeSettings();

signals:
    // A new Settings window, before it shows (the global hotkeys go now).
    void settingsOpened(Settings* window);
    // The Settings window closed: what settingsOpened paused resumes (the
    // global hotkeys come back). Changed settings are announced by
    // SettingsStore as they are written.
    void settingsClosed();
    void analyticsEvent(const QString& params);

private:
    QPointer<Screenshot> editor;
    QPointer<CaptureController> capture;
    QPointer<Settings> settingsWindow;
    QNetworkAccessManager* network = nullptr;
    HotkeyService* hotkeys = nullptr;
    LanguageSwitcher* language = nullptr;
    QPointer<QWidget> lastFiles;
    QPointer<QWidget> homeWindow;
    bool homeWindowHidden = false;
    bool clipboardLossTold = false;
};
