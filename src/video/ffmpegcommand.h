// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

// Where ffmpeg is and what it is told: the recording of a desktop rectangle
// to MP4 or GIF, and the first-frame still of a recording.
class FfmpegCommand {
public:
    // The folder the program is looked up in: the executable's folder
    // unless a test set another.
    static QString programDir();
    static void setProgramDir(const QString& dir);

    // ffmpeg beside the executable, else the one on PATH; empty when there
    // is neither.
    static QString program();

    // Grabs area (global X coordinates) of display at framerate into output:
    // for a GIF the lossless stream that gifArguments turns into one (named
    // gifStreamName), anything else as H.264 (fastest preset) with even
    // sides in a fragmented MP4. Either reads up to about its last
    // half-second when ffmpeg is killed. An MP4 carries the sound of the
    // sound server's sources (one, or two mixed at equal levels) as AAC,
    // on the picture's clock; a GIF has none.
    static QStringList recordArguments(const QString& format, const QString& framerate,
                                       const QRect& area, const QString& display,
                                       const QString& output,
                                       const QStringList& soundSources = {});
    static QString gifStreamName();
    // Copies a recording as written by recordArguments, finished or cut off,
    // into output as an ordinary MP4 (or a complete GIF) of the same frames.
    static QStringList finishArguments(const QString& input, const QString& format,
                                       const QString& output);
    // Turns the recording input into a GIF (whatever output's name) at
    // framerate, or at the stream's own times when it is empty, through a
    // palette made from the recording's own colours, dithered.
    static QStringList gifArguments(const QString& input, const QString& framerate,
                                    const QString& output);
    // How long making a GIF may take after a grab of grabbedMs: quitMs
    // plus twenty times the grab (a full-screen picture that changes all
    // over, on a busy machine).
    static int gifTimeLimit(int quitMs, qint64 grabbedMs);
    // A file name for a recording in its folder.
    static QString recordingName(const QString& format);
    // Writes the first frame of input as a JPEG picture to output.
    static QStringList stillArguments(const QString& input, const QString& output);
};
