// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's project files and pictures pasted from the clipboard.
#include "core/clipboardpicture.h"
#include "core/dialogs.h"
#include "core/exportfiles.h"
#include "editor/canvaszoom.h"
#include "editor/editordocument.h"
#include "editor/projectfile.h"
#include "editor/screenshot.h"
#include "ui_screenshot.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QShortcut>
#include <QStandardPaths>

void Screenshot::setupProjectActions()
{
    // The save button's context menu offers to save a project. The menu is built again on each
    // request, so its action follows the save button's current enabled state.
    ui->bt_save->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->bt_save, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* project = menu.addAction(tr("Save &project..."));
        project->setObjectName(QStringLiteral("save_project"));
        // This only labels the action. The window-wide QShortcut below makes the keys work outside
        // the menu.
        project->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
        project->setEnabled(ui->bt_save->isEnabled());
        connect(project, &QAction::triggered, this, &Screenshot::saveProject);
        menu.exec(ui->bt_save->mapToGlobal(at));
    });
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, &Screenshot::saveProject);
    // Save As: the dialog whatever quick save says.
    auto* saveAs = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    connect(saveAs, &QShortcut::activated, this, &Screenshot::saveAs);
    auto* paste = new QShortcut(QKeySequence::Paste, this);
    connect(paste, &QShortcut::activated, this, &Screenshot::pasteFromClipboard);
}

bool Screenshot::saveProject()
{
    // An empty document returns false without showing any dialog.
    if (doc->isEmpty())
        return false;
    ToolTextFinished();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The save folder is created first, so the proposed name points into a folder that exists.
    QDir().mkpath(ExportFiles::saveFolder(desktop));
    const QString suffix = QLatin1String(ProjectFile::suffix);
    QString name =
        Dialogs::saveFileName(this, tr("Save project"),
                              ExportFiles::saveProposal(desktop, QStringLiteral("project"), suffix),
                              tr("Zorvane projects (*.%1);;All Files (*)").arg(suffix));
    if (name.isEmpty())
        return false;
    // A name typed without a suffix gets the project suffix, so "shot" becomes "shot." followed by
    // the suffix.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + suffix;
    QString error;
    if (!ProjectFile::save(*doc, name, &error)) {
        Dialogs::message(this, QMessageBox::Warning, tr("Save project"),
                         tr("The project could not be saved to %1:\n%2")
                             .arg(QDir::toNativeSeparators(name), error));
        return false;
    }
    // Everything shown can be opened again as it is.
    markExported();
    return true;
}

bool Screenshot::openProject(const QString& path)
{
    ProjectFile::Content content;
    QString error;
    // A read failure is reported with the reader's error text. The message has no parent while the
    // window is hidden.
    if (ProjectFile::read(path, &content, &error) != ProjectFile::Failure::None) {
        Dialogs::message(isVisible() ? this : nullptr, QMessageBox::Warning, tr("Open project"),
                         error);
        return false;
    }
    // When makeWayForPicture refuses, the current document stays as it is.
    if (!makeWayForPicture())
        return false;
    resetDocument();
    showProject(content);
    // The project is on disk as it is shown.
    leftSinceArrival = true;
    return true;
}

void Screenshot::restoreRecovered(const ProjectFile::Content& content)
{
    showProject(content);
    leftSinceArrival = false;
    // Nothing of it was saved: closing or quitting asks first.
    doc->forgetClean();
}

void Screenshot::showProject(const ProjectFile::Content& content)
{
    // The order matters: the content is restored, the image is shown, and the window is placed
    // before the layout is activated. zoom->fit then measures the scroll area at its settled size.
    ProjectFile::restore(*doc, content);
    showImageInCanvas();
    doc->toolState->resetPoints();
    placeWindow();
    // restoreRecovered calls forgetClean after this call, which undoes the clean state for
    // recovered content.
    markExported();
    finishImageLoad();
    layout()->activate();
    zoom->fit();
}

void Screenshot::pasteFromClipboard()
{
    // When the clipboard holds no picture, the user is told and nothing else happens.
    const QImage picture = ClipboardPicture::fromClipboard();
    if (picture.isNull()) {
        Dialogs::message(isVisible() ? this : nullptr, QMessageBox::Information, tr("Zorvane"),
                         tr("The clipboard holds no picture."));
        return;
    }
    // A new picture in an empty editor, else stacked below like an added one.
    openPicture(QPixmap::fromImage(picture));
}

QByteArray Screenshot::projectBytes() const
{
    // These bytes travel as the project argument of pictureLeft.
    return ProjectFile::encode(*doc);
}
