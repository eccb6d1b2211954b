// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "video/unfinishedmark.h"

#include <QString>

// A recording's own folder in the temporary directory (owner only), so
// recorders of this and of other processes never write into each other's
// files. It carries the unfinished mark while the recording is made.
class RecordingFolder {
public:
    // Makes a new folder with its mark; false with the reason in error.
    bool create(QString* error);
    // Takes over a folder whose mark nobody holds any more (a recording
    // whose maker is gone); false when there is none or its maker lives.
    bool take(const QString& leftover);
    // Lets go of the mark and leaves it, and the folder, for another
    // owner; retake() holds it again.
    void release() { mark.release(); }
    bool retake() { return mark.take(folder); }
    // The recording is complete: the mark goes, the folder stays.
    void clearMark() { mark.clear(); }
    // Lets go of the mark and removes the folder with all it holds.
    void remove();

    const QString& path() const { return folder; }
    QString filePath(const QString& name) const;
    // The mark's locked file, for a child that is to hold it too.
    int markDescriptor() const { return mark.descriptor(); }

private:
    UnfinishedMark mark;
    QString folder;
};
