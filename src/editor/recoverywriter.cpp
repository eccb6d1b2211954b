// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/recoverywriter.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno, so it must be called before any other call can change it.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

RecoveryWriter::RecoveryWriter(QObject* parent) : QObject(parent)
{
    // With one thread the jobs run one at a time, which keeps a removal behind the write queued
    // before it.
    pool.setMaxThreadCount(1);
    // The thread stays for the next write instead of being made anew.
    pool.setExpiryTimeout(-1);
}

RecoveryWriter::~RecoveryWriter()
{
    waitForDone();
}

void RecoveryWriter::waitForDone()
{
    pool.waitForDone();
}

void RecoveryWriter::queue(std::function<void()> job)
{
    // Counted before the job starts, so pending() already includes it. It drops after the job runs
    // and before idle is posted.
    ++queued;
    pool.start([this, job = std::move(job)] {
        job();
        --queued;
        QMetaObject::invokeMethod(this, &RecoveryWriter::idle, Qt::QueuedConnection);
    });
}

void RecoveryWriter::write(const QString& path, std::function<QByteArray()> produce)
{
    queue([this, path, produce = std::move(produce)] {
        const QByteArray bytes = produce();
        // Nothing is written, counted or reported as failed.
        if (bytes.isEmpty())
            return;
        QString error;
        if (writeAtomically(path, bytes, &error))
            ++written;
        else
            QMetaObject::invokeMethod(
                this, [this, path, error] { emit failed(path, error); }, Qt::QueuedConnection);
    });
}

void RecoveryWriter::remove(const QString& path)
{
    queue([path] {
        QFile::remove(path);
        // Also drops a temporary file left by a write that failed or was cut short.
        QFile::remove(path + QStringLiteral(".part"));
    });
}

bool RecoveryWriter::writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray part = QFile::encodeName(path + QStringLiteral(".part"));
    // O_TRUNC clears what a stale temporary file held; the mode applies only when the file is
    // created.
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = systemError();
        return false;
    }
    // A file left by an earlier run may carry wider rights.
    bool ok = ::fchmod(fd, 0600) == 0;
    // An interrupted write is retried; a write that returns zero or fails ends the loop with ok
    // false.
    for (qint64 done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n;
    }
    // The bytes reach the disk before the rename can expose them under the target's name.
    ok = ok && ::fsync(fd) == 0;
    if (!ok)
        *error = systemError();
    // A close error counts only when every earlier step succeeded, so the first error is kept.
    if (::close(fd) != 0 && ok) {
        *error = systemError();
        ok = false;
    }
    if (ok && ::rename(part.constData(), target.constData()) != 0) {
        *error = systemError();
        ok = false;
    }
    if (!ok) {
        ::unlink(part.constData());
        return false;
    }
    // The new name reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced does not turn the result false.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
