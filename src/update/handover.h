// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Start-up modes chosen from the command line.
struct StartMode {
    enum Kind { Normal, Handover, UpdateCompleted, UpdateFailed };
    Kind kind = Normal;
    QString target; // installation folder, hand-over only
};

// args without the program name.
StartMode parseStartMode(const QStringList& args);

// Copies a file or a directory tree over target; true only if every file
// copy succeeded. Files only present in target stay. Each file is written
// beside its old version under a temporary name and renamed over it, so a
// failed copy leaves the old file as it was. Entries of source named in
// skipNames (its top level only) are not copied.
bool copyRecursively(const QString& source, const QString& target,
                     const QStringList& skipNames = {});

namespace Handover {
// Name of the marker the updater writes into its extraction folder. The
// hand-over deletes its source folder only when this marker is there.
inline const char* const extractionMarker = ".zorvane-update-extract";
inline const char* const executableName = "zorvane";
// The application the executable loads: without it nothing would start.
inline const char* const libraryName = "zorvane-app.so";

// Why source cannot be copied over target: target is source, lies inside it
// or holds it (symbolic links resolved). Empty when the copy may go ahead.
QString refusal(const QString& source, const QString& target);

// Copies source over target, starts target/zorvane with "update_completed"
// or "update_failed", and removes source if it is an extraction folder.
// Returns the process exit status: 0 once the hand-over ran (whatever the
// copy's result, which the restarted program reports), 1 when it was
// refused (refusal() on stderr, nothing touched).
int run(const QString& source, const QString& target, int settleMs = 2000);
} // namespace Handover
