// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// Where ffmpeg is and what it is told: the recording of a desktop rectangle
// to MP4 or GIF, and the first-frame still of a recording.
class FfmpegCommand {
public:
    // The folder the program and "palette.png" are looked up in: the
    // executable's folder unless a test set another.
    static QString programDir();
    static void setProgramDir(const QString& dir);

    // ffmpeg beside the executable, else the one on PATH; empty when there
    // is neither.
    static QString program();
    // "palette.png" beside the executable, by absolute path.
    static QString palette();

    // Grabs area (global X coordinates) of display at framerate into output:
    // a GIF through the palette, anything else as H.264 (fastest preset) with
    // even sides.
    static QStringList recordArguments(const QString& format, const QString& framerate,
                                       const QRect& area, const QString& display,
                                       const QString& palette, const QString& output);
    // Writes the first frame of input as a JPEG picture to output.
    static QStringList stillArguments(const QString& input, const QString& output);
};
