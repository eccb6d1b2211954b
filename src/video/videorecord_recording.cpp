// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping the recorder, the clock and the limits.
#include "core/dialogs.h"
#include "ui_videorecord.h"
#include "video/previewplayerloader.h"
#include "video/recordingpreview.h"
#include "video/screenrecorder.h"
#include "video/videorecord.h"
#include "video/videosettingspopup.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QSysInfo>
#include <QTime>
#include <QTimer>

namespace {

// Stylesheets of the recording dot: tick alternates them every second while recording, and
// resetRecordState leaves it grey.
const char* redDot = "background-color: red;border-radius:5px;margin:5px;";
const char* greyDot = "background-color: grey;border-radius:5px;margin:5px;";

} // namespace

QString VideoRecord::analyticsLabel() const
{
    // For example "Format_mp4_Framerate_15" for an MP4 at 15 frames per second.
    return QStringLiteral("Format_%1_Framerate_%2").arg(videoFormat, videoFramerate);
}

void VideoRecord::on_bt_start_rec_clicked()
{
    // The same button starts and stops, so a click during a recording only stops it.
    if (recording) {
        stopRecording();
        return;
    }
    // The last recording is still being finished.
    if (recorder->isRunning())
        return;
    captureLabel->setMovie(loading);
    setIdleCursors(false);
    // The clock restarts at 00:00, colon shown, before the recorder is asked to start.
    seconds = 0;
    showClock(true);
    // The format and frame rate stay as they were when recording began.
    popup->hide();
    // Set before startRecorder: a start that fails through recorderFailed clears it again via
    // resetRecordState, and startRecorder reports the flag as its result.
    recording = true;
    setDot(true);
    // On failure no StartRecord event is sent; the reason was already shown.
    if (!startRecorder())
        return;
    emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=StartRecord&el=") + analyticsLabel());
}

bool VideoRecord::startRecorder()
{
    // Any previous recording and its preview go before the new one begins.
    discardRecording();
    QString reason;
    if (!recorder->start(videoFormat, videoFramerate, captureGeometry(), &reason)) {
        // The controls return to idle before the reason is shown, in a box with no parent window.
        resetRecordState();
        Dialogs::message(nullptr, QMessageBox::Warning, QString(), reason);
        return false;
    }
    // A recorder that cannot start reports through failed, which may have
    // already put the recorder back to idle.
    return recording;
}

bool VideoRecord::finishLeftover(const QString& folder)
{
    // A leftover in folder is taken over only while nothing records or runs; a refusal from adopt
    // also returns false.
    if (recording || recorder->isRunning() || !recorder->adopt(folder))
        return false;
    // The recording's own format decides its preview and its save; the
    // user's choice for new recordings stays as it is.
    videoFormat = QFileInfo(recorder->filePath()).suffix();
    ui->label_format->setText(videoFormat.toUpper());
    // The controls take the same Saving state that stopRecording gives them, with the loading
    // animation running.
    setIdleCursors(false);
    ui->bt_start_rec->setText(tr("Saving..."));
    captureLabel->setMovie(loading);
    loading->start();
    captureLabel->show();
    return true;
}

void VideoRecord::recorderFailed(const QString& reason)
{
    // The broken recording is discarded before the controls return to idle.
    discardRecording();
    resetRecordState();
    Dialogs::message(nullptr, QMessageBox::Warning, QString(), reason);
}

void VideoRecord::recorderNotice(const QString& text)
{
    // A plain-text, non-modal box that deletes itself when closed, so it does not block the
    // recorder while it is open.
    QMessageBox* box = Dialogs::messageBox(nullptr, QMessageBox::Warning, QString(), text,
                                           QMessageBox::Ok, Qt::PlainText);
    box->setObjectName(QStringLiteral("recorder_notice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void VideoRecord::processStarted()
{
    qDebug() << "processStarted()";
    ui->bt_start_rec->setText(tr("◼ Stop"));
    // UniqueConnection keeps a second start from connecting tick twice, which would count two
    // seconds per timeout; resetRecordState disconnects it.
    connect(clock, &QTimer::timeout, this, &VideoRecord::tick, Qt::UniqueConnection);
    clock->start();
    // An MP4's preview plays it: its player is readied while recording.
    if (videoFormat != QLatin1String("gif"))
        PreviewPlayerLoader::prepare();
}

QString VideoRecord::tmpFilePath() const
{
    return recorder->filePath();
}

void VideoRecord::showClock(bool colon)
{
    // Seconds counted from midnight: 75 gives 01:15; mm shows only minutes 0 to 59, so 3600
    // seconds reads 00:00.
    const QTime time = QTime(0, 0).addSecs(seconds);
    // Without the colon the clock reads "mm ss", which makes the separator blink from tick to
    // tick.
    clockShown = time.toString(colon ? QStringLiteral("mm:ss") : QStringLiteral("mm ss"));
    ui->lcdNumber->display(clockShown);
}

void VideoRecord::setClockInterval(int ms)
{
    clock->setInterval(ms);
}

void VideoRecord::setQuitTimeout(int ms)
{
    recorder->setQuitTimeout(ms);
}

void VideoRecord::setDot(bool red)
{
    ui->record_label->setStyleSheet(QLatin1String(red ? redDot : greyDot));
}

void VideoRecord::tick()
{
    // A timeout arriving after recording ended only puts the clock back to 00:00.
    if (!recording) {
        seconds = 0;
        showClock(true);
        return;
    }
    ++seconds;
    // At second 1 the colon shows and the dot is grey, at second 2 the space shows and the dot is
    // red, so colon and dot blink in turn.
    const bool odd = seconds % 2 == 1;
    showClock(odd);
    setDot(!odd);
    // The limit follows the format; with a limit of 30 the 30th tick stops the recording.
    const int limit = videoFormat == QLatin1String("gif") ? gifLimitSeconds : mp4LimitSeconds;
    if (seconds >= limit)
        stopRecording();
}

void VideoRecord::stopRecording()
{
    // A second call does nothing, so both the button and the limit in tick can call it.
    if (!recording)
        return;
    emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=Stop&el=") + analyticsLabel());
    clock->stop();
    ui->bt_start_rec->setText(tr("Saving..."));
    // While the window closes no loading animation is shown.
    if (!closing) {
        loading->start();
        captureLabel->show();
    }
    // With no recording left to end, the recorder is idle at once.
    QTimer::singleShot(10, this, [this] {
        if (!recorder->stop())
            resetRecordState();
    });
    // Cleared now, before the delayed stop runs, so a tick in between only resets the clock.
    recording = false;
}

void VideoRecord::recorderEnded()
{
    // While closing, the finished recording is neither previewed nor reported as failed.
    if (closing)
        return;
    // On failure encodingFinished already reset the state; the second reset repeats the same idle
    // settings.
    encodingFinished();
    resetRecordState();
}

void VideoRecord::encodingFinished()
{
    // Whether a file was written decides between the preview and the failure path.
    if (recorder->wroteRecording()) {
        showPreview();
        qDebug() << "Recording Status: Successful!";
        processEnded();
        return;
    }
    qDebug() << "Recording Status: Failed!";
    // The failure event carries format, frame rate and the operating system's name.
    emit emitAnalitycs(QStringLiteral("ec=VideoRecordsFails&ea=Failed&el=%1_OS_%2")
                           .arg(analyticsLabel(), QSysInfo::prettyProductName()));
    captureLabel->hide();
    discardRecording();
    resetRecordState();
    processEnded();
    // Emitted last, once the recording is gone and the controls are idle.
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
    // Pairs with the UniqueConnection in processStarted, so the next start connects tick afresh.
    disconnect(clock, &QTimer::timeout, this, &VideoRecord::tick);
    clock->stop();
    seconds = 0;
    showClock(true);
}

void VideoRecord::discardRecording()
{
    // The preview lets go first, then the recorder drops its file.
    preview->discard();
    recorder->discard();
}
