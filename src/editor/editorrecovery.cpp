// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editorrecovery.h"

#include "editor/editordocument.h"
#include "editor/projectfile.h"
#include "editor/recoverywriter.h"
#include "editor/screenshot.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// Makes the folder (and its parents) and keeps it to its owner.
bool makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

} // namespace

EditorRecovery::EditorRecovery(QObject* parent, const QString& folder)
    : QObject(parent), dir(folder.isEmpty() ? defaultFolder() : folder),
      files(new RecoveryWriter(this))
{
    sessionPath = newSessionPath();
    timer.setSingleShot(true);
    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &EditorRecovery::flush);
    connect(files, &RecoveryWriter::failed, this, [](const QString& path, const QString& reason) {
        qWarning("Recovery copy %s not written: %s", qPrintable(path), qPrintable(reason));
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &EditorRecovery::finish);
}

EditorRecovery::~EditorRecovery()
{
    // Services ended without the program quitting (an embedding, a test)
    // leave nothing for a later start to take for a crash.
    if (!quitting && onDisk)
        files->remove(sessionPath);
    files->waitForDone();
}

QString EditorRecovery::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Zorvane/recovery");
}

QString EditorRecovery::newSessionPath() const
{
    return dir +
           QStringLiteral("/editor-%1-%2.%3")
               .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmsszzz")))
               .arg(QCoreApplication::applicationPid())
               .arg(QLatin1String(ProjectFile::suffix));
}

void EditorRecovery::attach(Screenshot* window)
{
    if (editor == window)
        return;
    editor = window;
    connect(window->document(), &EditorDocument::changed, this, &EditorRecovery::changed);
    connect(window, &Screenshot::pictureLeft, this, &EditorRecovery::drop);
    // Kept in the history for a new picture: the new one gets the file.
    connect(window, &Screenshot::pictureKept, this, &EditorRecovery::drop);
}

void EditorRecovery::changed()
{
    // Coalesced: the first change starts the clock, the later ones ride on
    // it, so a change waits at most one interval.
    if (!timer.isActive())
        timer.start();
}

void EditorRecovery::flush()
{
    if (!editor)
        return;
    EditorDocument* doc = editor->document();
    // One write at a time, and none in the middle of a drag.
    if (files->pending() > 0 || doc->mousePressed) {
        timer.start();
        return;
    }
    if (!editor->holdsUnleftPicture()) {
        drop();
        return;
    }
    if (!makePrivateFolder(dir)) {
        qWarning("Recovery folder %s not usable", qPrintable(dir));
        return;
    }
    // Taken here, packed there: the snapshot shares the picture's pixels.
    const ProjectFile::Snapshot snapshot = ProjectFile::snapshot(*doc);
    files->write(sessionPath, [snapshot] { return ProjectFile::pack(snapshot); });
    onDisk = true;
}

void EditorRecovery::drop()
{
    timer.stop();
    if (onDisk)
        files->remove(sessionPath);
    onDisk = false;
    if (editor && editor->document()->isEmpty() && !waiting.isEmpty())
        QTimer::singleShot(0, this, &EditorRecovery::openNext);
}

void EditorRecovery::finish()
{
    quitting = true;
    if (editor && !editor->hasUnexportedWork())
        drop();
    waiting.clear();
    files->waitForDone();
}

void EditorRecovery::recoverLeftovers()
{
    QDir folder(dir);
    // Half-written files of a write that was cut off.
    for (const QString& part : folder.entryList({QStringLiteral("*.part")}, QDir::Files))
        folder.remove(part);
    QStringList found;
    const QFileInfoList entries =
        folder.entryInfoList({QStringLiteral("*.") + QLatin1String(ProjectFile::suffix)},
                             QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& entry : entries) {
        ProjectFile::Content content;
        QString error;
        if (ProjectFile::read(entry.filePath(), &content, &error) != ProjectFile::Failure::None)
            moveAside(entry.filePath(), error);
        else
            found << entry.filePath();
    }
    if (found.isEmpty())
        return;
    waiting = found;
    if (!editor)
        emit editorNeeded();
    if (editor && editor->document()->isEmpty())
        openNext();
}

void EditorRecovery::openNext()
{
    while (editor && editor->document()->isEmpty() && !waiting.isEmpty()) {
        const QString path = waiting.takeFirst();
        ProjectFile::Content content;
        QString error;
        if (ProjectFile::read(path, &content, &error) != ProjectFile::Failure::None) {
            moveAside(path, error);
            continue;
        }
        // The recovered file is this picture's file from now on.
        timer.stop();
        sessionPath = path;
        onDisk = true;
        editor->restoreRecovered(content);
        timer.stop();
        emit notice(waiting.isEmpty()
                        ? tr("Zorvane did not close properly: the picture you were editing is "
                             "back in the editor.")
                        : tr("Zorvane did not close properly: the picture you were editing is "
                             "back in the editor. The other recovered pictures follow once it is "
                             "saved, copied, uploaded or closed."));
        return;
    }
    // Nothing recovered is shown any more: a new picture gets a new file.
    if (editor && editor->document()->isEmpty())
        sessionPath = newSessionPath();
}

void EditorRecovery::moveAside(const QString& path, const QString& reason)
{
    const QString aside = dir + QStringLiteral("/damaged");
    const QString target = aside + QLatin1Char('/') + QFileInfo(path).fileName();
    if (!makePrivateFolder(aside) || (QFile::exists(target) && !QFile::remove(target)) ||
        !QFile::rename(path, target)) {
        // Never told again: a file that cannot be moved goes.
        QFile::remove(path);
        emit notice(tr("A picture kept from the last session could not be recovered and was "
                       "removed: %1")
                        .arg(reason));
        return;
    }
    emit notice(tr("A picture kept from the last session could not be recovered: %1 It was "
                   "moved to %2.")
                    .arg(reason, QDir::toNativeSeparators(target)));
}
