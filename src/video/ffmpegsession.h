// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "video/recordingfolder.h"
#include "video/screenrecorder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QString>

class QTimer;
class RecorderProcess;

// The X11 recorder: one ffmpeg at a time grabbing a desktop rectangle into
// a private folder (owner only) of its own. It starts the program, ends it
// with "q" (killing it when it does not end in time), copies what was
// written into an ordinary file (a GIF's lossless grab is made into a GIF
// by a second ffmpeg) and tells whether that left a usable recording.
// While it records, the folder carries an unfinished mark, and the ffmpeg
// it started ends with the program however the program ends: a recording
// cut off so is finished by adopt() at a later start.
class FfmpegSession : public ScreenRecorder {
    Q_OBJECT
public:
    static constexpr int quitTimeoutMs = 30000;

    explicit FfmpegSession(QObject* parent = nullptr);
    // Stops what runs and removes the folder.
    ~FfmpegSession() override;

    // ffmpeg beside the program or on PATH records; none is an error. An
    // MP4 has the sound the settings choose; a sound server or a
    // microphone that is missing is an error too.
    bool start(const QString& format, const QString& framerate, const QRect& area,
               QString* error) override;
    // Sends "q", the quit command; ended follows. False when no ffmpeg runs.
    bool stop() override;
    // Kills a running ffmpeg without a word and removes the folder.
    void discard() override;
    bool adopt(const QString& folder) override;

    bool isRunning() const override;
    QString filePath() const override { return path; }
    // After ended: the recording was finished into a file with frames in it.
    bool wroteRecording() const override { return finished; }
    // How long ffmpeg may take to end after "q" (30 s); a GIF's making may
    // take longer, after the length of the grab.
    void setQuitTimeout(int ms) override;

private:
    void readyReadStandardOutput();
    // A line of ffmpeg's output; a fault of a sound source is kept and told.
    void outputLineRead(const QString& line);
    void processError(QProcess::ProcessError error);
    void processFinished();
    void killFfmpeg();
    // Copies the recording as written into its final form, or makes the GIF
    // from a GIF's grab; ended follows.
    void finish();
    void finisherEnded();

    RecorderProcess* process;
    RecorderProcess* finisher;
    QTimer* quitTimer;
    int quitMs = quitTimeoutMs;
    QElapsedTimer grabClock;
    // How long the grab ran, for the GIF's making.
    qint64 grabbedMs = 0;
    QString program;
    RecordingFolder folder;
    QString path;
    // The grab's output when it is not the recording itself (a GIF's).
    QString streamPath;
    QString format;
    QString framerate;
    // The sound server's sources the recording reads, and what ffmpeg said
    // about one of them (it cannot be read), once.
    QStringList soundSources;
    QString soundFault;
    QByteArray outputLine;
    bool killedAfterQuit = false;
    bool finished = false;
    // The recording was cut off by an earlier run of the program.
    bool adopted = false;
};
