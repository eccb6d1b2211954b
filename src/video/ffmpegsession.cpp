// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/ffmpegsession.h"

#include "core/appsettings.h"
#include "platform/recorderprocess.h"
#include "video/ffmpegcommand.h"
#include "video/soundserver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

FfmpegSession::FfmpegSession(QObject* parent)
    : ScreenRecorder(parent), process(new RecorderProcess(this)),
      finisher(new RecorderProcess(this)), quitTimer(new QTimer(this))
{
    connect(process, &QProcess::started, this, &FfmpegSession::started);
    connect(process, &QProcess::readyReadStandardOutput, this,
            &FfmpegSession::readyReadStandardOutput);
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &FfmpegSession::processFinished);
    connect(process, &QProcess::errorOccurred, this, &FfmpegSession::processError);
    finisher->setProcessChannelMode(QProcess::MergedChannels);
    connect(finisher, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &FfmpegSession::finisherEnded);
    connect(finisher, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finisherEnded();
    });
    quitTimer->setSingleShot(true);
    connect(quitTimer, &QTimer::timeout, this, &FfmpegSession::killFfmpeg);
}

FfmpegSession::~FfmpegSession()
{
    discard();
}

bool FfmpegSession::start(const QString& format, const QString& framerate, const QRect& area,
                          QString* error)
{
    program = FfmpegCommand::program();
    if (program.isEmpty()) {
        *error = QCoreApplication::translate("VideoRecord",
                                             "Can't find ffmpeg, recording is not possible.");
        return false;
    }
    soundSources.clear();
    if (format != QLatin1String("gif")) {
        soundSources = SoundServer::sources(AppSettings::text(Keys::videoAudio),
                                            AppSettings::text(Keys::videoMicrophone), error);
        if (soundSources.isEmpty() && !error->isEmpty())
            return false;
    }
    soundFault.clear();
    outputLine.clear();
    discard();
    if (!folder.create(error))
        return false;
    this->format = format;
    this->framerate = framerate;
    path = folder.filePath(FfmpegCommand::recordingName(format));
    streamPath =
        format == QLatin1String("gif") ? folder.filePath(FfmpegCommand::gifStreamName()) : path;
    const QStringList args = FfmpegCommand::recordArguments(
        format, framerate, area, qEnvironmentVariable("DISPLAY"), streamPath, soundSources);
    qDebug() << path;
    killedAfterQuit = false;
    grabClock.start();
    finished = false;
    adopted = false;
    // The grab holds the mark too until it has ended.
    process->inherited = {folder.markDescriptor()};
    process->setReadChannel(QProcess::StandardOutput);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, args, QIODevice::ReadWrite);
    return true;
}

bool FfmpegSession::adopt(const QString& leftover)
{
    program = FfmpegCommand::program();
    if (isRunning() || program.isEmpty())
        return false;
    discard();
    if (!folder.take(leftover))
        return false;
    const QDir dir(folder.path());
    const QFileInfoList files = dir.entryInfoList(
        {QStringLiteral("videostream*.mp4"), QStringLiteral("videostream*.gif")}, QDir::Files);
    const QFileInfo stream(dir.filePath(FfmpegCommand::gifStreamName()));
    if (stream.size() > 0) {
        // A GIF's grab, perhaps already made into a GIF that the stream's
        // removal did not follow: made again, at the grab's own times.
        format = QStringLiteral("gif");
        streamPath = stream.filePath();
        path = files.isEmpty() ? dir.filePath(FfmpegCommand::recordingName(format))
                               : files.first().filePath();
        framerate.clear();
        // The mark is made as the grab starts and never written again.
        grabbedMs = qMax<qint64>(0, QFileInfo(dir.filePath(QLatin1String(UnfinishedMark::fileName)))
                                        .lastModified()
                                        .msecsTo(stream.lastModified()));
    } else if (!files.isEmpty()) {
        path = files.first().filePath();
        format = files.first().suffix();
        streamPath = path;
    } else {
        // Ended before its first frame: nothing to keep.
        discard();
        return false;
    }
    killedAfterQuit = false;
    finished = false;
    adopted = true;
    finish();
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
    // Progress lines end in a carriage return, messages in a newline.
    for (const char c : output) {
        if (c == '\n' || c == '\r') {
            outputLineRead(QString::fromLocal8Bit(outputLine));
            outputLine.clear();
        } else if (outputLine.size() < 4096) {
            outputLine.append(c);
        }
    }
}

void FfmpegSession::outputLineRead(const QString& line)
{
    if (!soundFault.isEmpty())
        return;
    // ffmpeg names the input that fails: "<source>: <what went wrong>".
    for (const QString& source : qAsConst(soundSources)) {
        if (!line.startsWith(source + QStringLiteral(": ")))
            continue;
        soundFault = source;
        // Before the file has anything in it the recording fails with it;
        // later the picture goes on without the sound.
        if (QFileInfo(streamPath).size() > 0)
            emit notice(QCoreApplication::translate(
                            "VideoRecord",
                            "The sound can't be recorded any more (%1): the recording goes on "
                            "without it.")
                            .arg(line.mid(source.size() + 2).trimmed()));
        return;
    }
}

bool FfmpegSession::isRunning() const
{
    return process->state() != QProcess::NotRunning || finisher->state() != QProcess::NotRunning;
}

bool FfmpegSession::stop()
{
    if (process->state() == QProcess::NotRunning)
        return finisher->state() != QProcess::NotRunning;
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
    // A recording that ffmpeg did not end counts as failed, and so does a
    // GIF whose making did not end.
    qDebug() << "ffmpeg did not end in time; killing it";
    killedAfterQuit = true;
    if (finisher->state() != QProcess::NotRunning)
        finisher->kill();
    else
        process->kill();
}

void FfmpegSession::processFinished()
{
    quitTimer->stop();
    if (killedAfterQuit || streamPath.isEmpty() || QFileInfo(streamPath).size() == 0) {
        if (!killedAfterQuit && !soundFault.isEmpty()) {
            folder.remove();
            emit failed(QCoreApplication::translate("VideoRecord",
                                                    "The sound server refused to record \"%1\", so "
                                                    "nothing was recorded.")
                            .arg(soundFault));
            return;
        }
        emit ended();
        return;
    }
    grabbedMs = grabClock.elapsed();
    finish();
}

void FfmpegSession::finish()
{
    const QString output = path + QStringLiteral(".finished");
    if (streamPath != path && QFileInfo::exists(streamPath)) {
        // The GIF is made from the grab while the veil shows.
        quitTimer->start(FfmpegCommand::gifTimeLimit(quitMs, grabbedMs));
        finisher->start(program, FfmpegCommand::gifArguments(streamPath, framerate, output));
        return;
    }
    finisher->start(program, FfmpegCommand::finishArguments(path, format, output));
}

void FfmpegSession::finisherEnded()
{
    quitTimer->stop();
    const QString output = path + QStringLiteral(".finished");
    qDebug().noquote() << QString::fromLocal8Bit(finisher->readAll());
    finished =
        finisher->exitStatus() == QProcess::NormalExit && finisher->exitCode() == 0 &&
        QFileInfo(output).size() > 0 &&
        ::rename(QFile::encodeName(output).constData(), QFile::encodeName(path).constData()) == 0;
    if (finished && streamPath != path) {
        QFile::remove(streamPath);
    } else if (!finished) {
        QFile::remove(output);
        // A recording that ffmpeg ended itself plays as it was written; one
        // cut off that cannot be copied holds nothing to play, and a GIF's
        // grab is no GIF.
        finished = !adopted && QFileInfo(path).size() > 0;
    }
    if (finished)
        folder.clearMark();
    emit ended();
}

void FfmpegSession::discard()
{
    process->endQuietly();
    finisher->endQuietly();
    folder.remove();
}
