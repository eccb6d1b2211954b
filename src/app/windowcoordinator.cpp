// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowcoordinator.h"

#include "capturecontroller.h"
#include "screenshot.h"

#include <QApplication>
#include <QDialog>

WindowCoordinator::WindowCoordinator(QObject* parent) : QObject(parent) {}

bool WindowCoordinator::captureAllowed()
{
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
    if (editor)
        editor->hideForGrab();
}

void WindowCoordinator::minimizeEditor()
{
    if (!editor)
        return;
    editor->hide();
    editor->showMinimized();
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
    QCoreApplication::quit();
}
