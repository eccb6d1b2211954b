// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/ffmpegsession.h"

#include "video/ffmpegcommand.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

FfmpegSession::FfmpegSession(QObject* parent)
    : ScreenRecorder(parent), process(new QProcess(this)), quitTimer(new QTimer(this))
{
    connect(process, &QProcess::started, this, &FfmpegSession::started);
    connect(process, &QProcess::readyReadStandardOutput, this,
            &FfmpegSession::readyReadStandardOutput);
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &FfmpegSession::processFinished);
    connect(process, &QProcess::errorOccurred, this, &FfmpegSession::processError);
    quitTimer->setSingleShot(true);
    quitTimer->setInterval(quitTimeoutMs);
    connect(quitTimer, &QTimer::timeout, this, &FfmpegSession::killFfmpeg);
}

FfmpegSession::~FfmpegSession() = default;

bool FfmpegSession::start(const QString& format, const QString& framerate, const QRect& area,
                          QString* error)
{
    const QString program = FfmpegCommand::program();
    if (program.isEmpty()) {
        *error = QCoreApplication::translate("VideoRecord",
                                             "Can't find ffmpeg, recording is not possible.");
        return false;
    }
    // Every recording gets a folder of its own (owner only), so recorders of
    // this and of other processes never write into each other's files.
    folder = FfmpegCommand::recordingFolder(error);
    if (!folder)
        return false;
    path = folder->filePath(FfmpegCommand::recordingName(format));
    const QStringList args = FfmpegCommand::recordArguments(
        format, framerate, area, qEnvironmentVariable("DISPLAY"), FfmpegCommand::palette(), path);
    qDebug() << path;
    killedAfterQuit = false;
    process->setReadChannel(QProcess::StandardOutput);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, args, QIODevice::ReadWrite);
    return true;
}

void FfmpegSession::processError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    qDebug() << "ffmpeg failed to start:" << process->errorString();
    emit failed(QCoreApplication::translate("VideoRecord",
                                            "Can't start %1, recording is not possible.")
                    .arg(QDir::toNativeSeparators(process->program())));
}

void FfmpegSession::readyReadStandardOutput()
{
    const QByteArray output = process->readAll();
    qDebug().noquote() << QString::fromLocal8Bit(output);
}

bool FfmpegSession::stop()
{
    if (!isRunning())
        return false;
    // "q" ends the recording with a complete file; the end arrives in
    // ended while the event loop (and the loading animation) runs.
    process->write("q");
    quitTimer->start();
    return true;
}

void FfmpegSession::setQuitTimeout(int ms)
{
    quitTimer->setInterval(ms);
}

void FfmpegSession::killFfmpeg()
{
    // A file that ffmpeg did not close is broken: the recording counts as
    // failed.
    qDebug() << "ffmpeg did not end after q; killing it";
    killedAfterQuit = true;
    process->kill();
}

void FfmpegSession::processFinished()
{
    quitTimer->stop();
    emit ended();
}

bool FfmpegSession::wroteRecording() const
{
    return !killedAfterQuit && !path.isEmpty() && QFileInfo(path).size() > 0;
}

void FfmpegSession::discard()
{
    if (isRunning()) {
        process->blockSignals(true);
        process->kill();
        process->waitForFinished(5000);
        process->blockSignals(false);
    }
    folder.reset();
}
