// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/filenamepattern.h"

#include <QString>

class QImage;

// Writes pictures the way the Saving settings say: the folder, the name
// pattern, the format and its quality. Every write goes to a temporary file
// in the target folder that takes the final name only once complete, so a
// failure (a full disk, a vanished folder) leaves nothing half-written.
class PictureSaver {
public:
    // The folder used when none is set: desktop + "/Zorvane".
    static QString defaultFolder();
    // The folder setting, or the default one when it is empty; no trailing
    // "/".
    static QString folder();
    // "png", "jpeg" or "webp" from the settings.
    static QString format();
    // The file suffix for a format: "png", "jpg", "webp".
    static QString suffix(const QString& format);
    static int quality();
    // The settings' pattern. With "titleInFileName" on, a known title and
    // the default pattern, the names carry the title: screenshot_{title}_{n}.
    static FileNamePattern pattern(const QString& title = QString());

    // The name the save dialog proposes in the folder: the first free one,
    // or the last the counter reaches (lastProposal) when all are taken.
    // With the picture format's suffix, or with suffix (a recording's).
    static QString proposal(const FileNamePattern::Fields& fields,
                            const QString& suffix = QString());
    // Writes picture under the first free name in the folder (creating the
    // folder), never over an existing file. The written path, or empty with
    // a message naming the folder in *error.
    static QString saveNew(const QImage& picture, const FileNamePattern::Fields& fields,
                           QString* error);
    // Writes picture to path in format; an existing file is replaced only
    // when overwrite (the user was asked), else the save fails.
    static bool write(const QImage& picture, const QString& path, const QString& format,
                      int quality, bool overwrite, QString* error);
};
