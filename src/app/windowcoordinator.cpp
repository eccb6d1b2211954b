// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowcoordinator.h"

#include "app/languageswitcher.h"
#include "capture/capturecontroller.h"
#include "capture/hotkeyservice.h"
#include "core/dialogs.h"
#include "editor/screenshot.h"
#include "platform/clipboardmanager.h"
#include "platform/platform.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <utility>

WindowCoordinator::WindowCoordinator(QObject* parent) : QObject(parent) {}

WindowCoordinator::~WindowCoordinator()
{
    // An open Settings window goes with the program.
    delete settingsWindow;
}

bool WindowCoordinator::captureAllowed()
{
    if (settingsWindow) {
        settingsWindow->raise();
        settingsWindow->activateWindow();
        return false;
    }
    if (capture && capture->isSelecting())
        return false;
    // A modal dialog waits for an answer about the picture as it is.
    return !modalDialogOpen();
}

bool WindowCoordinator::modalDialogOpen() const
{
    return QApplication::activeModalWidget() != nullptr;
}

bool WindowCoordinator::editorVisible() const
{
    return editor && editor->isVisible();
}

void WindowCoordinator::hideEditorForGrab()
{
    if (!editorVisible())
        return;
    // The editor vanishes from the screen before the grab: its frame too,
    // which the window manager takes away in its own time, and the fading
    // out a compositor may add.
    editor->hide();
    Platform::waitUntilWithdrawn(editor, 3000);
    QThread::msleep(300);
}

void WindowCoordinator::hideHomeWindowForGrab()
{
    if (!homeWindow || !homeWindow->isVisible() || homeWindow->isMinimized())
        return;
    homeWindow->hide();
    homeWindowHidden = true;
    Platform::waitUntilWithdrawn(homeWindow, 3000);
    QThread::msleep(300);
}

void WindowCoordinator::bringBackHomeWindow(bool toFront)
{
    if (!std::exchange(homeWindowHidden, false) || !homeWindow)
        return;
    if (toFront) {
        homeWindow->show();
        homeWindow->raise();
        homeWindow->activateWindow();
        return;
    }
    homeWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    homeWindow->show();
    homeWindow->lower();
    homeWindow->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void WindowCoordinator::minimizeEditor()
{
    hideHomeWindowForGrab();
    if (!editor)
        return;
    editor->hide();
    editor->showMinimized();
}

bool WindowCoordinator::makeWayForPicture()
{
    return !editor || editor->makeWayForPicture();
}

void WindowCoordinator::closeDialogsOverEditor()
{
    if (!editorVisible())
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(w) && w->isVisible())
            w->close();
    }
}

void WindowCoordinator::requestQuit()
{
    if (editor && !editor->confirmDiscard())
        return;
    // Without a clipboard manager a copied picture goes with the program:
    // said once, with the chance to paste it first.
    if (!clipboardLossTold && ClipboardManager::pictureCopied() &&
        !ClipboardManager::keepsClipboard()) {
        clipboardLossTold = true;
        if (Dialogs::message(nullptr, QMessageBox::Question, tr("Zorvane"),
                             tr("The copied picture leaves the clipboard when Zorvane quits: no "
                                "clipboard manager runs to keep it. Quit anyway?"),
                             QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
    }
    QCoreApplication::quit();
}

void WindowCoordinator::openSettings()
{
    // The files window gives way to the settings.
    if (lastFiles)
        lastFiles->close();
    if (settingsWindow) {
        settingsWindow->raise();
        settingsWindow->activateWindow();
        return;
    }
    if (capture && capture->isSelecting())
        return;
    settingsWindow = new Settings(network);
    connect(settingsWindow, &Settings::closeSettings, this, &WindowCoordinator::closeSettings);
    if (hotkeys) {
        for (int command = 0; command < HotkeyService::CommandCount; ++command)
            settingsWindow->setHotkeyActive(command,
                                            hotkeys->held(HotkeyService::Command(command)));
        hotkeys->suspend();
    }
    if (language)
        connect(settingsWindow, &Settings::changeLang, language, &LanguageSwitcher::changeLang);
    emit settingsOpened(settingsWindow);
    settingsWindow->show();
    settingsWindow->raise();
    settingsWindow->activateWindow();
    emit analyticsEvent(QStringLiteral("ec=OpenWindow&ea=Settings"));
}

void WindowCoordinator::openSettingsOnTab(int tab, const QString& why)
{
    openSettings();
    // No window while a region is being selected: no tab to switch.
    if (!settingsWindow)
        return;
    settingsWindow->setCurrentTab(tab);
    if (!why.isEmpty())
        settingsWindow->explainSignIn(why);
}

void WindowCoordinator::closeSettings()
{
    if (!settingsWindow)
        return;
    settingsWindow->deleteLater();
    settingsWindow = nullptr;
    if (hotkeys)
        hotkeys->resume();
    emit settingsClosed();
}
