// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping ffmpeg, the clock and the limits.
#include "core/dialogs.h"
#include "video/ffmpegcommand.h"
#include "video/ffmpegsession.h"
#include "video/recordingpreview.h"
#include "ui_videorecord.h"
#include "video/videorecord.h"
#include "video/videosettingspopup.h"

#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QMovie>
#include <QSysInfo>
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
    if (ffmpeg->isRunning())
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
    discardRecording();
    QString reason;
    if (!ffmpeg->start(program, videoFormat, videoFramerate, captureGeometry(), &reason)) {
        resetRecordState();
        Dialogs::message(nullptr, QMessageBox::Warning, QString(),
                         tr("Can't create a folder for the recording: %1").arg(reason));
        return false;
    }
    // A program that cannot start reports through failedToStart, which has
    // already put the recorder back to idle.
    return recording;
}

void VideoRecord::ffmpegFailedToStart(const QString& program)
{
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

QString VideoRecord::tmpFilePath() const
{
    return ffmpeg->filePath();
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
    ffmpeg->setQuitTimeout(ms);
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
    // With no ffmpeg left to end, the recorder is idle at once.
    QTimer::singleShot(10, this, [this] {
        if (!ffmpeg->stopFfmpeg())
            resetRecordState();
    });
    recording = false;
}

void VideoRecord::ffmpegEnded()
{
    if (closing)
        return;
    encodingFinished();
    resetRecordState();
}

void VideoRecord::encodingFinished()
{
    if (ffmpeg->wroteRecording()) {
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
    preview->discard();
    ffmpeg->discard();
}
