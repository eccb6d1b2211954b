// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/recordingfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

bool RecordingFolder::create(QString* error)
{
    // Any folder held before goes first, with its mark, so each call leaves at most one folder
    // behind.
    remove();
    QTemporaryDir made(QDir::tempPath() + QStringLiteral("/zorvane-video-XXXXXX"));
    QString reason;
    if (made.isValid()) {
        // The folder outlives this QTemporaryDir object: remove() deletes it.
        made.setAutoRemove(false);
        folder = made.path();
        if (mark.create(folder, &reason))
            return true;
        // A folder whose mark could not be made is removed again, so no unmarked folder stays.
        remove();
    } else {
        reason = made.errorString();
    }
    *error = QCoreApplication::translate("VideoRecord", "Can't create a folder for the recording: %1")
                 .arg(reason);
    return false;
}

bool RecordingFolder::take(const QString& leftover)
{
    // The current folder goes before the leftover is tried; when taking fails, none is held.
    remove();
    if (!mark.take(leftover))
        return false;
    folder = leftover;
    return true;
}

void RecordingFolder::remove()
{
    mark.release();
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
    folder.clear();
}

QString RecordingFolder::filePath(const QString& name) const
{
    return QDir(folder).filePath(name);
}
