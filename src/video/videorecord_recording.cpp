// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping ffmpeg, the clock and the limits.
#include "dialogs.h"
#include "ffmpegcommand.h"
#include "ui_videorecord.h"
#include "videorecord.h"
#include "videosettingspopup.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>

namespace {

const char* redDot = "background-color: red;border-radius:5px;margin:5px;";
const char* greyDot = "background-color: grey;border-radius:5px;margin:5px;";

} // namespace

QString VideoRecord::analyticsLabel() const
{
    return QStringLiteral("Format_%1_Framerate_%2").arg(videoFormat, videoFramerate);
}

void VideoRecord::on_bt_start_rec_clicked()
{
    if (recording) {
        stopRecording();
        return;
    }
    // The last recording is still being finished.
    if (process->state() != QProcess::NotRunning)
        return;
    const QString program = FfmpegCommand::program();
    if (program.isEmpty()) {
        Dialogs::message(nullptr, QMessageBox::Warning, QString(),
                         tr("Can't find ffmpeg, recording is not possible."));
        return;
    }
    captureLabel->setMovie(loading);
    setIdleCursors(false);
    seconds = 0;
    showClock(true);
    // The format and frame rate stay as they were when recording began.
    popup->hide();
    recording = true;
    setDot(true);
    if (!startFfmpeg(program))
        return;
    emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=StartRecord&el=") + analyticsLabel());
}

bool VideoRecord::startFfmpeg(const QString& program)
{
    // Every recording gets a folder of its own (owner only), so recorders of
    // this and of other processes never write into each other's files.
    discardRecording();
    recordingDir =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zorvane-video-XXXXXX"));
    if (!recordingDir->isValid()) {
        const QString reason = recordingDir->errorString();
        recordingDir.reset();
        resetRecordState();
        Dialogs::message(nullptr, QMessageBox::Warning, QString(),
                         tr("Can't create a folder for the recording: %1").arg(reason));
        return false;
    }
    tmpPath = recordingDir->filePath(QStringLiteral("videostream%1.%2")
                                         .arg(QRandomGenerator::global()->bounded(32768))
                                         .arg(videoFormat));
    const QStringList args = FfmpegCommand::recordArguments(
        videoFormat, videoFramerate, captureGeometry(), qEnvironmentVariable("DISPLAY"),
        FfmpegCommand::palette(), tmpPath);
    qDebug() << tmpPath;
    killedAfterQuit = false;
    process->setReadChannel(QProcess::StandardOutput);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, args, QIODevice::ReadWrite);
    // A program that cannot start reports through errorOccurred, which has
    // already put the recorder back to idle.
    return recording;
}

void VideoRecord::processError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    qDebug() << "ffmpeg failed to start:" << process->errorString();
    const QString program = process->program();
    discardRecording();
    resetRecordState();
    Dialogs::message(
        nullptr, QMessageBox::Warning, QString(),
        tr("Can't start %1, recording is not possible.").arg(QDir::toNativeSeparators(program)));
}

void VideoRecord::processStarted()
{
    qDebug() << "processStarted()";
    ui->bt_start_rec->setText(tr("◼ Stop"));
    connect(clock, &QTimer::timeout, this, &VideoRecord::tick, Qt::UniqueConnection);
    clock->start();
}

void VideoRecord::readyReadStandardOutput()
{
    const QByteArray output = process->readAll();
    qDebug().noquote() << QString::fromLocal8Bit(output);
}

void VideoRecord::showClock(bool colon)
{
    const QTime time = QTime(0, 0).addSecs(seconds);
    clockShown = time.toString(colon ? QStringLiteral("mm:ss") : QStringLiteral("mm ss"));
    ui->lcdNumber->display(clockShown);
}

void VideoRecord::setClockInterval(int ms)
{
    clock->setInterval(ms);
}

void VideoRecord::setQuitTimeout(int ms)
{
    quitTimer->setInterval(ms);
}

void VideoRecord::setDot(bool red)
{
    ui->record_label->setStyleSheet(QLatin1String(red ? redDot : greyDot));
}

void VideoRecord::tick()
{
    if (!recording) {
        seconds = 0;
        showClock(true);
        return;
    }
    ++seconds;
    const bool odd = seconds % 2 == 1;
    showClock(odd);
    setDot(!odd);
    const int limit = videoFormat == QLatin1String("gif") ? gifLimitSeconds : mp4LimitSeconds;
    if (seconds >= limit)
        stopRecording();
}

void VideoRecord::stopRecording()
{
    if (!recording)
        return;
    emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=Stop&el=") + analyticsLabel());
    clock->stop();
    ui->bt_start_rec->setText(tr("Saving..."));
    if (!closing) {
        loading->start();
        captureLabel->show();
    }
    QTimer::singleShot(10, this, &VideoRecord::stopFfmpeg);
    recording = false;
}

void VideoRecord::stopFfmpeg()
{
    if (process->state() == QProcess::NotRunning) {
        resetRecordState();
        return;
    }
    // "q" ends the recording with a complete file; the end arrives in
    // processFinished while the event loop (and the loading animation) runs.
    process->write("q");
    quitTimer->start();
}

void VideoRecord::killFfmpeg()
{
    // A file that ffmpeg did not close is broken: the recording counts as
    // failed.
    qDebug() << "ffmpeg did not end after q; killing it";
    killedAfterQuit = true;
    process->kill();
}

void VideoRecord::processFinished()
{
    quitTimer->stop();
    if (closing)
        return;
    encodingFinished();
    resetRecordState();
}

void VideoRecord::encodingFinished()
{
    if (!killedAfterQuit && !tmpPath.isEmpty() && QFileInfo(tmpPath).size() > 0) {
        showPreview();
        qDebug() << "Recording Status: Successful!";
        processEnded();
        return;
    }
    qDebug() << "Recording Status: Failed!";
    emit emitAnalitycs(QStringLiteral("ec=VideoRecordsFails&ea=Failed&el=%1_OS_%2")
                           .arg(analyticsLabel(), QSysInfo::prettyProductName()));
    captureLabel->hide();
    discardRecording();
    resetRecordState();
    processEnded();
    emit recordingFailed();
}

void VideoRecord::processEnded()
{
    qDebug() << "processEnded()";
}

void VideoRecord::resetRecordState()
{
    loading->stop();
    ui->bt_start_rec->setText(tr("• Record"));
    setIdleCursors(true);
    setDot(false);
    recording = false;
    disconnect(clock, &QTimer::timeout, this, &VideoRecord::tick);
    clock->stop();
    seconds = 0;
    showClock(true);
}

void VideoRecord::discardRecording()
{
    if (process && process->state() != QProcess::NotRunning) {
        process->blockSignals(true);
        process->kill();
        process->waitForFinished(5000);
        process->blockSignals(false);
    }
    if (stillProcess && stillProcess->state() != QProcess::NotRunning) {
        stillProcess->blockSignals(true);
        stillProcess->kill();
        stillProcess->waitForFinished(5000);
    }
    if (gifMovie)
        gifMovie->stop();
    recordingDir.reset();
}
