// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/unfinishedmark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int lockedOpen(const QString& path, int flags)
{
    // Every open adds read-write and close-on-exec; the 0600 mode only matters when O_CREAT makes
    // the file.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // The exclusive lock is tried without waiting: a mark held by a living recorder fails at once,
    // and the descriptor is closed so nothing leaks.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may change errno; create turns the saved errno into its message.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

// Nobody holds the mark in folder.
bool abandoned(const QString& folder)
{
    const int fd =
        lockedOpen(folder + QLatin1Char('/') + QLatin1String(UnfinishedMark::fileName), 0);
    // A folder without a mark, or one whose mark is held, is not abandoned.
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

bool UnfinishedMark::create(const QString& folder, QString* error)
{
    release();
    path = folder + QLatin1Char('/') + QLatin1String(fileName);
    // O_EXCL makes create fail on a folder that already has a mark, even one nobody holds.
    fd = lockedOpen(path, O_CREAT | O_EXCL);
    if (fd < 0 && error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return fd >= 0;
}

bool UnfinishedMark::take(const QString& folder)
{
    release();
    path = folder + QLatin1Char('/') + QLatin1String(fileName);
    fd = lockedOpen(path, 0);
    return fd >= 0;
}

void UnfinishedMark::clear()
{
    if (fd < 0)
        return;
    // The file goes while still locked, so leftovers never finds it unheld between the two steps.
    QFile::remove(path);
    release();
}

void UnfinishedMark::release()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

QStringList UnfinishedMark::leftovers()
{
    QStringList found;
    const QFileInfoList folders =
        QDir(QDir::tempPath())
            .entryInfoList({QStringLiteral("zorvane-video-*")}, QDir::Dirs | QDir::NoSymLinks,
                           QDir::Time | QDir::Reversed);
    for (const QFileInfo& folder : folders) {
        // Folders of other users are skipped even when their mark is free.
        if (folder.ownerId() == ::getuid() && abandoned(folder.filePath()))
            found << folder.filePath();
    }
    return found;
}
