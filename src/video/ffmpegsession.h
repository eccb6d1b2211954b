// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <memory>

class QTemporaryDir;
class QTimer;

// One ffmpeg at a time recording a desktop rectangle into a private folder
// (owner only) of its own: it starts the program, ends it with "q" (killing
// it when it does not end in time) and tells whether the end left a usable
// recording. The folder, and the recording in it, go with discard().
class FfmpegSession : public QObject {
    Q_OBJECT
public:
    static constexpr int quitTimeoutMs = 30000;

    explicit FfmpegSession(QObject* parent = nullptr);
    ~FfmpegSession() override;

    // Makes a new folder and starts program recording area to a file in it.
    // False, with the reason in error, when the folder cannot be made; a
    // program that cannot run reports through failedToStart.
    bool start(const QString& program, const QString& format, const QString& framerate,
               const QRect& area, QString* error);
    // Sends "q", the quit command; ended follows. False when no ffmpeg runs.
    bool stopFfmpeg();
    // Kills a running ffmpeg without a word and removes the folder.
    void discard();

    bool isRunning() const { return process->state() != QProcess::NotRunning; }
    // The output file of the current or last recording.
    QString filePath() const { return path; }
    // After ended: ffmpeg closed a file with something in it.
    bool wroteRecording() const;
    // How long ffmpeg may take to end after "q" (30 s).
    void setQuitTimeout(int ms);

signals:
    void started();
    // ffmpeg has ended, however.
    void ended();
    // program could not be run.
    void failedToStart(const QString& program);

private:
    void readyReadStandardOutput();
    void processError(QProcess::ProcessError error);
    void processFinished();
    void killFfmpeg();

    QProcess* process;
    QTimer* quitTimer;
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
    bool killedAfterQuit = false;
};
