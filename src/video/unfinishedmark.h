// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The mark of a recording still being made: the file "unfinished" in the
// recording's folder, locked (flock) for as long as the program that
// records, or the ffmpeg it started, lives. The kernel drops the lock with
// the last of them, however they end, so a mark that nobody holds belongs
// to a recording whose maker is gone: it is left to be finished.
class UnfinishedMark {
public:
    static constexpr const char* fileName = "unfinished";

    UnfinishedMark() = default;
    ~UnfinishedMark() { release(); }
    UnfinishedMark(const UnfinishedMark&) = delete;
    UnfinishedMark& operator=(const UnfinishedMark&) = delete;

    // Marks folder's recording as being made; false with the reason in
    // error when the mark cannot be made.
    bool create(const QString& folder, QString* error);
    // Takes over the mark that nobody holds any more; false when there is
    // none or its maker still lives.
    bool take(const QString& folder);
    // The locked file, for a child that is to hold the lock too; -1 without.
    int descriptor() const { return fd; }
    // The recording is complete: the mark goes.
    void clear();
    // Lets go of the lock and leaves the mark.
    void release();

    // Recording folders in the temporary directory, ours only, that hold a
    // mark nobody holds: recordings left unfinished by a program that died.
    static QStringList leftovers();

private:
    int fd = -1;
    QString path;
};
