// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/ffmpegsession.h"

#include "video/ffmpegcommand.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

FfmpegSession::FfmpegSession(QObject* parent)
    : ScreenRecorder(parent), process(new QProcess(this)), converter(new QProcess(this)),
      quitTimer(new QTimer(this))
{
    connect(process, &QProcess::started, this, &FfmpegSession::started);
    connect(process, &QProcess::readyReadStandardOutput, this,
            &FfmpegSession::readyReadStandardOutput);
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &FfmpegSession::processFinished);
    connect(process, &QProcess::errorOccurred, this, &FfmpegSession::processError);
    converter->setProcessChannelMode(QProcess::MergedChannels);
    connect(converter, &QProcess::readyRead, this,
            [this] { qDebug().noquote() << QString::fromLocal8Bit(converter->readAll()); });
    connect(converter, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &FfmpegSession::conversionFinished);
    // Not started: finished does not follow.
    connect(converter, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            conversionFinished(-1, QProcess::CrashExit);
    });
    quitTimer->setSingleShot(true);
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
    streamPath =
        format == QLatin1String("gif") ? folder->filePath(FfmpegCommand::gifStreamName()) : path;
    this->framerate = framerate;
    const QStringList args = FfmpegCommand::recordArguments(
        format, framerate, area, qEnvironmentVariable("DISPLAY"), streamPath);
    qDebug() << path;
    killedAfterQuit = false;
    grabClock.start();
    converted = streamPath == path;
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
    emit failed(
        QCoreApplication::translate("VideoRecord", "Can't start %1, recording is not possible.")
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
    quitTimer->start(quitMs);
    return true;
}

void FfmpegSession::setQuitTimeout(int ms)
{
    quitMs = ms;
}

void FfmpegSession::killFfmpeg()
{
    // A file that ffmpeg did not close is broken: the recording counts as
    // failed.
    qDebug() << "ffmpeg did not end in time; killing it";
    killedAfterQuit = true;
    if (converter->state() != QProcess::NotRunning)
        converter->kill();
    else
        process->kill();
}

void FfmpegSession::processFinished(int, QProcess::ExitStatus status)
{
    quitTimer->stop();
    if (streamPath == path || killedAfterQuit || status != QProcess::NormalExit ||
        QFileInfo(streamPath).size() == 0) {
        emit ended();
        return;
    }
    // The GIF is made while the veil shows.
    quitTimer->start(FfmpegCommand::gifTimeLimit(quitMs, grabClock.elapsed()));
    converter->start(FfmpegCommand::program(),
                     FfmpegCommand::gifArguments(streamPath, framerate, path));
}

void FfmpegSession::conversionFinished(int exitCode, QProcess::ExitStatus status)
{
    quitTimer->stop();
    converted = status == QProcess::NormalExit && exitCode == 0;
    QFile::remove(streamPath);
    emit ended();
}

bool FfmpegSession::wroteRecording() const
{
    return !killedAfterQuit && converted && !path.isEmpty() && QFileInfo(path).size() > 0;
}

void FfmpegSession::discard()
{
    for (QProcess* p : {process, converter}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->blockSignals(true);
        p->kill();
        p->waitForFinished(5000);
        p->blockSignals(false);
    }
    folder.reset();
}
