// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trayicon.h"

#include "app/delaymenu.h"
#include "capture/capturecontroller.h"
#include "capture/manualscrollcapture.h"
#include "core/settingsstore.h"
#include "platform/platform.h"
#include "platform/scrollinput.h"
#include "platform/windowsource.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

namespace {

// The texts keep the translation context of the window that first owned the
// tray; QT_TRANSLATE_NOOP marks them for the translation tools.
QString text(const char* source)
{
    return QCoreApplication::translate("Screenshot", source);
}

} // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent)
{
    captureRegionAction = addEntry(&TrayIcon::captureRegionRequested);
    captureFullScreenAction = addEntry(&TrayIcon::captureFullScreenRequested);
    captureWindowAction = addEntry(&TrayIcon::captureWindowRequested);
    captureLastRegionAction = addEntry(&TrayIcon::captureLastRegionRequested);
    captureScrollAction = addEntry(&TrayIcon::captureScrollRequested);
    captureTextAction = addEntry(&TrayIcon::captureTextRequested);
    cancelDelayAction = addEntry(&TrayIcon::cancelDelayRequested);
    cancelDelayAction->setVisible(false);
    captureVideoAction = addEntry(&TrayIcon::captureVideoRequested);
    settingsAction = addEntry(&TrayIcon::settingsRequested);
    checkUpdatesAction = addEntry(&TrayIcon::checkUpdatesRequested);
    sendAnyFileAction = addEntry(&TrayIcon::sendAnyFileRequested);
    openImageAction = addEntry(&TrayIcon::openImageRequested);
    openClipboardAction = addEntry(&TrayIcon::openClipboardRequested);
    allFilesAction = addEntry(&TrayIcon::allFilesRequested);
    historyAction = addEntry(&TrayIcon::historyRequested);
    showWindowAction = addEntry(&TrayIcon::windowRequested);
    quitAction = addEntry(&TrayIcon::quitRequested);
    for (QAction* pending :
         {captureVideoAction, settingsAction, checkUpdatesAction, allFilesAction})
        pending->setEnabled(false);

    // No parent widget: a menu inside another window would take on that
    // window's style sheet.
    trayMenu = new QMenu;
    trayMenu->addAction(captureRegionAction);
    trayMenu->addAction(captureFullScreenAction);
    // Offered only where the desktop lets programs see its windows.
    captureWindowAction->setVisible(Platform::windows()->listsWindows());
    trayMenu->addAction(captureWindowAction);
    trayMenu->addAction(captureLastRegionAction);
    trayMenu->addAction(captureTextAction);
    // Offered where Zorvane can turn other programs' mouse wheel.
    // Where the wheel cannot be turned for the user, the user scrolls while
    // the desktop's screen cast is watched.
    captureScrollAction->setVisible(Platform::scrollInput()->canScroll() ||
                                    ManualScrollCapture::available());
    trayMenu->addAction(captureScrollAction);
    delayMenu = new DelayMenu(trayMenu);
    trayMenu->addMenu(delayMenu);
    connect(delayMenu, &DelayMenu::captureAfterRequested, this, &TrayIcon::captureAfterRequested);
    trayMenu->addAction(cancelDelayAction);
    trayMenu->addAction(captureVideoAction);
    trayMenu->addSeparator();
    trayMenu->addAction(openImageAction);
    trayMenu->addAction(openClipboardAction);
    trayMenu->addAction(sendAnyFileAction);
    trayMenu->addAction(allFilesAction);
    trayMenu->addAction(historyAction);
    trayMenu->addSeparator();
    trayMenu->addAction(checkUpdatesAction);
    trayMenu->addAction(settingsAction);
    trayMenu->addSeparator();
    trayMenu->addAction(showWindowAction);
    trayMenu->addAction(quitAction);
    // A language switch reaches every window; the menu is one.
    trayMenu->installEventFilter(this);

    trayIcon = new QSystemTrayIcon(this);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &TrayIcon::trayIconLeftClick);
    onlineIcon = QIcon(QStringLiteral(":/favicon.ico"));
    trayIcon->setIcon(onlineIcon);
    trayIcon->setContextMenu(trayMenu);
    retranslateMenu();
    showHotkeys();
    for (const SettingKey* key :
         {&Keys::regionCapture, &Keys::fullScreenCapture, &Keys::windowCapture,
          &Keys::lastRegionCapture, &Keys::textCapture, &Keys::scrollCapture})
        SettingsStore::instance().watch(*key, this, &TrayIcon::showHotkeys);
    trayIcon->setVisible(true);
}

void TrayIcon::showHotkeys()
{
    // The menu shows each entry's global hotkey beside it. The shortcut acts
    // only while the menu itself has the keyboard, where it means the same.
    const std::pair<QAction*, const SettingKey*> entries[] = {
        {captureRegionAction, &Keys::regionCapture},
        {captureFullScreenAction, &Keys::fullScreenCapture},
        {captureWindowAction, &Keys::windowCapture},
        {captureLastRegionAction, &Keys::lastRegionCapture},
        {captureTextAction, &Keys::textCapture},
        {captureScrollAction, &Keys::scrollCapture}};
    for (const auto& [action, key] : entries) {
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcut(QKeySequence(SettingsStore::instance().text(*key)));
    }
}

TrayIcon::~TrayIcon()
{
    delete trayMenu;
}

void TrayIcon::showCountdown(int secondsLeft)
{
    countdownShown = secondsLeft;
    cancelDelayAction->setVisible(secondsLeft > 0);
    delayMenu->setEnabled(secondsLeft == 0);
    showTooltip();
    // The seconds on the icon itself: a tooltip is seen only when pointed at.
    if (secondsLeft > 0)
        trayIcon->setIcon(DelayMenu::countdownIcon(secondsLeft));
    else
        trayIcon->setIcon(onlineShown ? onlineIcon : offlineIcon);
}

void TrayIcon::showTooltip()
{
    if (countdownShown > 0)
        trayIcon->setToolTip(tr("Zorvane - Capture in %1 s (click to cancel)").arg(countdownShown));
    else
        trayIcon->setToolTip(
            text(QT_TRANSLATE_NOOP("Screenshot", "Zorvane - Click to capture screen")));
}

QAction* TrayIcon::addEntry(void (TrayIcon::*request)())
{
    auto* action = new QAction(this);
    connect(action, &QAction::triggered, this, request);
    return action;
}

void TrayIcon::retranslateMenu()
{
    captureRegionAction->setText(text(QT_TRANSLATE_NOOP("Screenshot", "&Capture Region")));
    captureFullScreenAction->setText(text(QT_TRANSLATE_NOOP("Screenshot", "&Capture Full Screen")));
    captureVideoAction->setText(text(QT_TRANSLATE_NOOP("Screenshot", "&Capture Video")));
    settingsAction->setText(text(QT_TRANSLATE_NOOP("Screenshot", "&Settings")));
    checkUpdatesAction->setText(text(QT_TRANSLATE_NOOP("Screenshot", "&Check updates")));
    allFilesAction->setText(text(QT_TRANSLATE_NOOP("Screenshot", "&All my files / My account")));
    openImageAction->setText(text(QT_TRANSLATE_NOOP("Screenshot", "&Open image file")));
    quitAction->setText(text(QT_TRANSLATE_NOOP("Screenshot", "&Quit")));
    sendAnyFileAction->setText(text(QT_TRANSLATE_NOOP("Screenshot", "&Send any file")));
    captureWindowAction->setText(tr("Capture &Window"));
    captureLastRegionAction->setText(tr("Capture &last region"));
    captureScrollAction->setText(tr("Capture sc&rolling"));
    captureTextAction->setText(tr("Capture &text"));
    cancelDelayAction->setText(tr("Cancel the &delayed capture"));
    historyAction->setText(tr("&History"));
    openClipboardAction->setText(tr("Open from clip&board"));
    showWindowAction->setText(tr("Show &Zorvane window"));
    delayMenu->retranslate();
    showTooltip();
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == trayMenu && event->type() == QEvent::LanguageChange)
        retranslateMenu();
    return QObject::eventFilter(watched, event);
}

void TrayIcon::setVideoCaptureEnabled(bool on)
{
    captureVideoAction->setEnabled(on);
}

void TrayIcon::setSettingsEnabled(bool on)
{
    settingsAction->setEnabled(on);
}

void TrayIcon::setCheckUpdatesEnabled(bool on)
{
    checkUpdatesAction->setEnabled(on);
}

void TrayIcon::setAllFilesEnabled(bool on)
{
    allFilesAction->setEnabled(on);
}

void TrayIcon::startCapturesOf(CaptureController* capture)
{
    connect(this, &TrayIcon::clicked, capture, &CaptureController::clickCaptureRegion);
    connect(this, &TrayIcon::captureRegionRequested, capture,
            &CaptureController::clickCaptureRegion);
    connect(this, &TrayIcon::captureFullScreenRequested, capture, &CaptureController::clickCapture);
    connect(this, &TrayIcon::captureWindowRequested, capture,
            &CaptureController::clickCaptureWindow);
    connect(this, &TrayIcon::captureLastRegionRequested, capture,
            &CaptureController::clickCaptureLastRegion);
    connect(this, &TrayIcon::captureScrollRequested, capture,
            &CaptureController::clickCaptureScroll);
    connect(this, &TrayIcon::captureAfterRequested, capture, &CaptureController::captureAfter);
    connect(this, &TrayIcon::cancelDelayRequested, capture, &CaptureController::cancelDelay);
    connect(capture, &CaptureController::countdown, this, &TrayIcon::showCountdown);
    connect(this, &TrayIcon::openImageRequested, capture,
            qOverload<>(&CaptureController::openFile));
}

void TrayIcon::trayIconLeftClick(QSystemTrayIcon::ActivationReason reason)
{
    // A middle click opens Zorvane's window. So does a right click on a
    // StatusNotifierItem: a host that shows the item's menu itself does not
    // pass the click on, so one that does (sway's bar) shows no menu.
    if (reason == QSystemTrayIcon::MiddleClick ||
        (reason == QSystemTrayIcon::Context && Platform::trayIsStatusNotifierItem())) {
        emit windowRequested();
        return;
    }
    // Double clicks are not captures.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (countdownShown > 0)
        emit cancelDelayRequested();
    else
        emit clicked();
}

void TrayIcon::networkSessionConnected()
{
    showIcon(true);
}

void TrayIcon::networkSessionError(bool accessible)
{
    showIcon(accessible);
}

void TrayIcon::showIcon(bool online)
{
    // Retries report the same state every few seconds: nothing to redraw.
    if (online == onlineShown)
        return;
    onlineShown = online;
    if (!online && offlineIcon.isNull()) {
        // Read as PNG without guessing: a guessing reader loads every image
        // plugin on the machine to ask each of them.
        QImageReader reader(QStringLiteral(":/favicon2.png"), "png");
        reader.setAutoDetectImageFormat(false);
        offlineIcon = QIcon(QPixmap::fromImage(reader.read()));
    }
    if (countdownShown == 0)
        trayIcon->setIcon(online ? onlineIcon : offlineIcon);
}

void TrayIcon::showNotification(const QString& text)
{
    // Shown before the tray host has taken the icon in (just after start),
    // a message would be lost: it waits for the icon, a few seconds at most.
    // A StatusNotifierItem never has a place, and its messages go to the
    // desktop's notification service at once.
    if (trayIcon->geometry().isEmpty() && QSystemTrayIcon::isSystemTrayAvailable() &&
        !Platform::trayIsStatusNotifierItem()) {
        if (!waitingNotices.contains(text))
            waitingNotices << text;
        if (!noticeTimer) {
            noticeTimer = new QTimer(this);
            noticeTimer->setInterval(noticeRetryMs);
            connect(noticeTimer, &QTimer::timeout, this, &TrayIcon::showWaitingNotices);
        }
        if (!noticeTimer->isActive()) {
            noticeTries = 0;
            noticeTimer->start();
        }
        return;
    }
    trayIcon->showMessage(QStringLiteral("Zorvane"), text, QSystemTrayIcon::Information, 10000);
}

void TrayIcon::showWaitingNotices()
{
    if (trayIcon->geometry().isEmpty() && ++noticeTries < noticeTriesMax)
        return;
    noticeTimer->stop();
    const QStringList notices = waitingNotices;
    waitingNotices.clear();
    for (const QString& text : notices)
        trayIcon->showMessage(QStringLiteral("Zorvane"), text, QSystemTrayIcon::Information, 10000);
}
