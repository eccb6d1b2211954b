// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/pipewirerecorder.h"

#include "core/appsettings.h"
#include "platform/gstcommand.h"
#include "platform/portalscreencast.h"
#include "platform/recorderprocess.h"
#include "video/ffmpegcommand.h"
#include "video/ffmpegsession.h"
#include "video/soundserver.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <csignal>
#include <memory>

namespace {

QString missing(const char* program)
{
    return QCoreApplication::translate("PipeWireRecorder",
                                       "Can't find %1, recording is not possible.")
        .arg(QLatin1String(program));
}

// Device pixels per logical one on the screen that shows stream.
qreal scaleOf(const QRect& stream)
{
    const QScreen* screen = QGuiApplication::screenAt(stream.center());
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

PipeWireRecorder::PipeWireRecorder(QObject* parent)
    : ScreenRecorder(parent), cast(new PortalScreenCast(this)),
      // SIGINT: gst-launch sends the end of the stream through and closes
      // the file, also when the program is gone.
      process(new RecorderProcess(this, SIGINT)), finisher(new FfmpegSession(this)),
      quitTimer(new QTimer(this))
{
    connect(cast, &PortalScreenCast::ready, this, &PipeWireRecorder::castReady);
    connect(cast, &PortalScreenCast::failed, this, &PipeWireRecorder::castFailed);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Frames are recorded once the pipeline plays: gst-launch says so.
    connect(process, &QProcess::readyRead, this, [this] {
        while (process->canReadLine()) {
            const QByteArray line = process->readLine();
            qDebug().noquote() << QString::fromLocal8Bit(line).trimmed();
            if (!playing && line.startsWith("Setting pipeline to PLAYING")) {
                playing = true;
                emit started();
            }
        }
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &PipeWireRecorder::recordingFinished);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        busy = false;
        cast->close();
        emit failed(
            QCoreApplication::translate("VideoRecord", "Can't start %1, recording is not possible.")
                .arg(process->program()));
    });
    connect(finisher, &ScreenRecorder::ended, this, &PipeWireRecorder::finisherEnded);
    quitTimer->setSingleShot(true);
    connect(quitTimer, &QTimer::timeout, this, &PipeWireRecorder::killProcess);
}

PipeWireRecorder::~PipeWireRecorder()
{
    discard();
}

bool PipeWireRecorder::start(const QString& format, const QString& framerate, const QRect& area,
                             QString* error)
{
    if (busy)
        return false;
    if (GstCommand::program().isEmpty()) {
        *error = missing("gst-launch-1.0");
        return false;
    }
    const bool isGif = format == QLatin1String("gif");
    if (isGif && FfmpegCommand::program().isEmpty()) {
        *error = missing("ffmpeg");
        return false;
    }
    // The sound is checked before the desktop is asked: a missing server or
    // microphone is said at once, as for the X11 recorder.
    soundSources.clear();
    if (!isGif) {
        soundSources = SoundServer::sources(AppSettings::text(Keys::videoAudio),
                                            AppSettings::text(Keys::videoMicrophone), error);
        if (soundSources.isEmpty() && !error->isEmpty())
            return false;
    }
    discard();
    if (!folder.create(error))
        return false;
    path = folder.filePath(FfmpegCommand::recordingName(format));
    streamPath = isGif ? folder.filePath(FfmpegCommand::gifStreamName()) : path;
    this->format = format;
    this->framerate = framerate;
    this->area = area;
    busy = true;
    stopping = false;
    complete = false;
    handedOver = false;
    cast->start(sources, storedToken());
    return true;
}

void PipeWireRecorder::castReady()
{
    if (!busy)
        return;
    // The desktop's approval holds for the next recordings too.
    const QString token = cast->restoreToken();
    if (!token.isEmpty())
        PortalScreenCast::keepToken(sources, token);
    const PortalScreenCast::Stream stream = cast->stream();
    const QRect shown(stream.position, stream.size);
    // A window's stream is the window alone: kept whole.
    const QMargins crop = stream.sourceType == PortalScreenCast::Monitor
                              ? GstCommand::crop(area, shown, scaleOf(shown))
                              : QMargins();
    const int fd = cast->pipeWireFd();
    // The PipeWire remote is gst-launch's way in; the mark is held by it too
    // until it has closed the file.
    process->inherited = {fd, folder.markDescriptor()};
    playing = false;
    const QStringList args =
        GstCommand::recordArguments(fd, stream.node, crop, framerate, streamPath, soundSources);
    qDebug() << "gst-launch-1.0" << args;
    process->start(GstCommand::program(), args);
}

void PipeWireRecorder::castFailed(const QString& reason)
{
    if (!busy)
        return;
    busy = false;
    folder.remove();
    // A token the desktop no longer knows would fail again.
    if (!storedToken().isEmpty())
        PortalScreenCast::keepToken(sources, QString());
    if (stopping)
        emit ended();
    else
        emit failed(reason);
}

QString PipeWireRecorder::storedToken() const
{
    return PortalScreenCast::keptToken(sources);
}

bool PipeWireRecorder::stop()
{
    if (!busy || stopping)
        return false;
    stopping = true;
    if (process->state() == QProcess::Running) {
        ::kill(pid_t(process->processId()), SIGINT);
        quitTimer->start(quitMs);
    } else if (process->state() == QProcess::NotRunning && !handedOver) {
        // Still in the portal's handshake (perhaps the desktop's dialog is
        // open): given up, without a recording.
        cast->close();
        QTimer::singleShot(0, this, &PipeWireRecorder::finish);
    }
    return true;
}

void PipeWireRecorder::recordingFinished(int exitCode, QProcess::ExitStatus status)
{
    quitTimer->stop();
    cast->close();
    if (!busy)
        return;
    const bool wrote =
        status == QProcess::NormalExit && exitCode == 0 && QFileInfo(streamPath).size() > 0;
    // A recording that did not end in time was killed: what its file holds
    // is given up, as before the file was written in fragments.
    if (wrote && finishFolder())
        return;
    complete = wrote && streamPath == path;
    finish();
}

bool PipeWireRecorder::finishFolder()
{
    // The finisher takes the mark over as from a program that is gone.
    folder.release();
    finisher->setQuitTimeout(quitMs);
    if (!finisher->adopt(folder.path())) {
        // No ffmpeg: the fragmented MP4 plays as it is.
        folder.retake();
        return false;
    }
    handedOver = true;
    return true;
}

void PipeWireRecorder::finisherEnded()
{
    complete = finisher->wroteRecording();
    finish();
}

void PipeWireRecorder::finish()
{
    // Discarded meanwhile: nothing to report.
    if (!busy)
        return;
    if (complete && !handedOver)
        folder.clearMark();
    busy = false;
    emit ended();
}

bool PipeWireRecorder::adopt(const QString& leftover)
{
    if (busy)
        return false;
    discard();
    if (!finisher->adopt(leftover))
        return false;
    busy = true;
    stopping = true;
    complete = false;
    handedOver = true;
    return true;
}

QString PipeWireRecorder::filePath() const
{
    return handedOver ? finisher->filePath() : path;
}

bool PipeWireRecorder::wroteRecording() const
{
    const QString file = filePath();
    return complete && !file.isEmpty() && QFileInfo(file).size() > 0;
}

void PipeWireRecorder::setQuitTimeout(int ms)
{
    quitMs = ms;
    finisher->setQuitTimeout(ms);
}

void PipeWireRecorder::killProcess()
{
    // A file that was not closed is broken: the recording counts as failed.
    qDebug() << "the recording did not end in time; killing it";
    complete = false;
    process->kill();
}

void PipeWireRecorder::discard()
{
    const bool wasBusy = busy;
    busy = false;
    process->endQuietly();
    quitTimer->stop();
    if (wasBusy)
        cast->close();
    if (handedOver)
        finisher->discard();
    handedOver = false;
    folder.remove();
}
