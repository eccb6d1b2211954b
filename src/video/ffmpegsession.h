// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "video/screenrecorder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QString>
#include <memory>

class QTemporaryDir;
class QTimer;

// The X11 recorder: one ffmpeg at a time grabbing a desktop rectangle into
// a private folder (owner only) of its own. It starts the program, ends it
// with "q" (killing it when it does not end in time) and tells whether the
// end left a usable recording. A GIF is grabbed into a lossless stream
// first and made from it by a second ffmpeg once the grab has ended.
class FfmpegSession : public ScreenRecorder {
    Q_OBJECT
public:
    static constexpr int quitTimeoutMs = 30000;

    explicit FfmpegSession(QObject* parent = nullptr);
    ~FfmpegSession() override;

    // ffmpeg beside the program or on PATH records; none is an error.
    bool start(const QString& format, const QString& framerate, const QRect& area,
               QString* error) override;
    // Sends "q", the quit command; ended follows. False when no ffmpeg runs.
    bool stop() override;
    // Kills a running ffmpeg without a word and removes the folder.
    void discard() override;

    bool isRunning() const override
    {
        return process->state() != QProcess::NotRunning ||
               converter->state() != QProcess::NotRunning;
    }
    QString filePath() const override { return path; }
    // After ended: ffmpeg closed a file with something in it.
    bool wroteRecording() const override;
    // How long ffmpeg may take to end after "q" (30 s); a GIF's making may
    // take longer, after the length of the grab.
    void setQuitTimeout(int ms) override;

private:
    void readyReadStandardOutput();
    void processError(QProcess::ProcessError error);
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void conversionFinished(int exitCode, QProcess::ExitStatus status);
    void killFfmpeg();

    QProcess* process;
    QProcess* converter;
    QTimer* quitTimer;
    int quitMs = quitTimeoutMs;
    QElapsedTimer grabClock;
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
    // The grab's output when it is not the recording itself (a GIF's).
    QString streamPath;
    QString framerate;
    bool killedAfterQuit = false;
    bool converted = true;
};
