// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

class QPixmap;

// Names and writing of the files the editor exports: pictures saved into the
// Zorvane folder on the desktop and the pictures handed to an external
// editor.
class ExportFiles {
public:
    // Highest number the save proposal counts up to.
    static constexpr int lastProposal = 301;

    // desktop + "/Zorvane/".
    static QString saveFolder(const QString& desktop);
    // The first of screenshot1.png ... screenshot301.png in the save folder
    // that does not exist yet, or screenshot301.png when all do.
    static QString saveProposal(const QString& desktop);
    // The same proposal for stem1.suffix ... stem301.suffix.
    static QString saveProposal(const QString& desktop, const QString& stem, const QString& suffix);
    // tempDir/screenshot_dd-MM-yyyy_hh-mm-ss.png; when that file exists
    // already, the first free name with "_2", "_3", ... before ".png".
    // Empty without a tempDir.
    static QString editorTempPath(const QString& tempDir, const QDateTime& now);

    // name with "." + suffix added when its file name has no suffix at all;
    // a name with another suffix stays as it is.
    static QString withDefaultSuffix(const QString& name,
                                     const QString& suffix = QStringLiteral("png"));
    // Writes picture as PNG data to path whatever its extension, replacing the
    // file only once all data is written. ownerOnly makes the file readable
    // by its owner alone. On failure returns false with a reason in *error
    // and leaves an existing file as it was.
    static bool savePng(const QPixmap& picture, const QString& path, bool ownerOnly = false,
                        QString* error = nullptr);
};
