// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/capturerequest.h"

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QSystemTrayIcon>

class CaptureController;
class DelayMenu;
class QAction;
class QMenu;
class QTimer;

// The icon in the system tray and its menu: the user's way into every
// feature. Each entry asks for its command by signal; the icon shows whether
// the cloud can be reached. The menu is a window of its own, so it keeps the
// desktop's look whatever the other windows' style sheets say.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon* systemTrayIcon() const { return trayIcon; }
    QMenu* systemTrayMenu() const { return trayMenu; }
    // The entry that shows Zorvane's window (pointless inside it).
    QAction* showWindowEntry() const { return showWindowAction; }

    // Entries whose windows are not there yet stay disabled.
    void setVideoCaptureEnabled(bool on);
    void setSettingsEnabled(bool on);
    void setCheckUpdatesEnabled(bool on);
    void setAllFilesEnabled(bool on);
    // The capture entries (and a plain click) start the controller's
    // captures; a delayed one counts down on the icon.
    void startCapturesOf(CaptureController* capture);

public slots:
    void trayIconLeftClick(QSystemTrayIcon::ActivationReason reason);
    void networkSessionConnected();
    // The icon for the cloud being reachable or not.
    void networkSessionError(bool accessible);
    // A notification titled "Zorvane"; one sent before the tray host shows
    // the icon waits for it.
    void showNotification(const QString& text);
    // Seconds left of a delayed capture on the icon and in the tooltip, with
    // the entry that cancels it; 0 puts the usual icon and tooltip back.
    void showCountdown(int secondsLeft);

signals:
    // A plain click on the icon.
    void clicked();
    void captureRegionRequested();
    void captureFullScreenRequested();
    void captureWindowRequested();
    void captureLastRegionRequested();
    void captureScrollRequested();
    // A region whose text goes to the clipboard.
    void captureTextRequested();
    // A capture of the mode after the given seconds.
    void captureAfterRequested(int seconds, CaptureRequest::Mode mode);
    // The entry, or a click on the icon, while a delayed capture counts down.
    void cancelDelayRequested();
    void captureVideoRequested();
    void openImageRequested();
    void openClipboardRequested();
    void sendAnyFileRequested();
    void allFilesRequested();
    void historyRequested();
    void checkUpdatesRequested();
    void settingsRequested();
    void quitRequested();
    // Zorvane's own window: the entry, a middle click, or a right click a
    // tray host answers with no menu.
    void windowRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addEntry(void (TrayIcon::*request)());
    void retranslateMenu();
    void showHotkeys();
    void showIcon(bool online);
    void showTooltip();
    void showWaitingNotices();

    QSystemTrayIcon* trayIcon = nullptr;
    // The look shown, and the pictures once read.
    bool onlineShown = true;
    QIcon onlineIcon;
    QIcon offlineIcon;
    QMenu* trayMenu = nullptr;
    static constexpr int noticeRetryMs = 200;
    static constexpr int noticeTriesMax = 50;
    QTimer* noticeTimer = nullptr;
    QStringList waitingNotices;
    int noticeTries = 0;
    QAction* captureRegionAction = nullptr;
    QAction* captureFullScreenAction = nullptr;
    QAction* captureWindowAction = nullptr;
    QAction* captureLastRegionAction = nullptr;
    QAction* captureScrollAction = nullptr;
    QAction* captureTextAction = nullptr;
    DelayMenu* delayMenu = nullptr;
    QAction* cancelDelayAction = nullptr;
    int countdownShown = 0;
    QAction* captureVideoAction = nullptr;
    QAction* settingsAction = nullptr;
    QAction* checkUpdatesAction = nullptr;
    QAction* sendAnyFileAction = nullptr;
    QAction* openImageAction = nullptr;
    QAction* openClipboardAction = nullptr;
    QAction* allFilesAction = nullptr;
    QAction* historyAction = nullptr;
    QAction* showWindowAction = nullptr;
    QAction* quitAction = nullptr;
};
