// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Unpacks a verified update archive into a folder made for it. Nothing is
// ever written outside that folder: an archive with an absolute path, a
// ".." component or a symbolic link entry is refused before the first file
// is written.
class UpdateArchive {
public:
    enum Result {
        Extracted,
        Unreadable,   // not a ZIP archive, no entries, or a file failed
        Unsafe,       // an entry would land outside the folder
        NoExecutable, // no regular file "zorvane" at the top level
        Incomplete,   // another file the program needs is missing (named)
    };

    // Makes a new folder only the user can enter (0700), with an
    // unpredictable name, in the system temporary directory. Empty on
    // failure.
    static QString makePrivateFolder();

    // Unpacks archive into folder (which must be empty), marks the folder
    // as an extraction folder for the hand-over and makes the new
    // executable runnable. unsafeEntry names the refused entry, or the
    // needed file that is missing.
    static Result extract(const QString& archive, const QString& folder,
                          QString* unsafeEntry = nullptr);

    // Whether an entry name stays inside the folder it is unpacked to.
    static bool isSafeName(const QString& name);
};
