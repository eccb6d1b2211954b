// SPDX-License-Identifier: GPL-3.0-or-later
// The finished recording: preview, save and upload.
#include "dialogs.h"
#include "exportfiles.h"
#include "ffmpegcommand.h"
#include "ffmpegsession.h"
#include "previewplayerloader.h"
#include "ui_videorecord.h"
#include "uploadlauncher.h"
#include "uploadprogress.h"
#include "videorecord.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

void VideoRecord::showPreview()
{
    ui->recordWidget->hide();
    ui->playWidget->show();
    ui->bt_play_pause->setText(QStringLiteral("►"));
    if (videoFormat == QLatin1String("gif")) {
        captureLabel->setWindowOpacity(1.0);
        delete gifMovie;
        gifMovie = new QMovie(tmpFilePath());
        gifMovie->start();
        gifMovie->setPaused(true);
        captureLabel->setMovie(gifMovie);
        captureLabel->show();
    } else {
        captureLabel->hide();
        // The player and its window are made for the first MP4 only.
        if (!player) {
            player.reset(PreviewPlayerLoader::create(windowFlags()));
            if (player) {
                player->setStatusHandler(
                    [this](PreviewPlayer::MediaStatus status) { mediaStatusChanged(status); });
            }
        }
        if (!player) {
            // Without the player the first frame stands for the video.
            makeStill();
            emit previewShown();
            return;
        }
        player->videoWindow()->setGeometry(captureLabel->geometry());
        player->setMedia(tmpFilePath());
        player->play();
        player->pause();
        player->videoWindow()->show();
    }
    emit previewShown();
}

void VideoRecord::on_bt_play_pause_clicked()
{
    if (videoFormat == QLatin1String("gif") && captureLabel->isVisible() && gifMovie &&
        gifMovie->isValid()) {
        if (gifMovie->state() == QMovie::Paused) {
            gifMovie->setPaused(false);
            ui->bt_play_pause->setText(QStringLiteral("||"));
            emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=PlayPause&el=PlayGif"));
        } else {
            gifMovie->setPaused(true);
            ui->bt_play_pause->setText(QStringLiteral("►"));
            emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=PlayPause&el=PauseGif"));
        }
        return;
    }
    const PreviewPlayer::State state = player ? player->state() : PreviewPlayer::StoppedState;
    if (state == PreviewPlayer::StoppedState) {
        QDesktopServices::openUrl(QUrl::fromUserInput(tmpFilePath()));
        emit emitAnalitycs(
            QStringLiteral("ec=VideoButtons&ea=PlayPause&el=OpenVideoInExternalPlayer"));
    } else if (state == PreviewPlayer::PausedState) {
        player->play();
        ui->bt_play_pause->setText(QStringLiteral("||"));
        emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=PlayPause&el=PlayMP4"));
    } else {
        player->pause();
        ui->bt_play_pause->setText(QStringLiteral("►"));
        emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=PlayPause&el=PauseMP4"));
    }
}

void VideoRecord::mediaStatusChanged(PreviewPlayer::MediaStatus status)
{
    if (status == PreviewPlayer::EndOfMedia) {
        player->play();
        player->pause();
        ui->bt_play_pause->setText(QStringLiteral("►"));
    } else if (status == PreviewPlayer::InvalidMedia) {
        qDebug() << "mediaStatusChanged::InvalidMedia";
        makeStill();
    }
}

void VideoRecord::makeStill()
{
    const QString program = FfmpegCommand::program();
    const QString still = tmpFilePath() + QStringLiteral(".jpg");
    if (program.isEmpty()) {
        showStill(still);
        return;
    }
    delete stillProcess;
    stillProcess = new QProcess(this);
    auto* limit = new QTimer(stillProcess);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, stillProcess, &QProcess::kill);
    const auto done = [this, still] { showStill(still); };
    connect(stillProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, done);
    connect(stillProcess, &QProcess::errorOccurred, this, [this, done](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            done();
    });
    stillProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    stillProcess->setStandardOutputFile(QProcess::nullDevice());
    stillProcess->start(program, FfmpegCommand::stillArguments(tmpFilePath(), still));
    limit->start(FfmpegSession::quitTimeoutMs);
}

void VideoRecord::showStill(const QString& still)
{
    // A closed recorder only waits for its upload: nothing shows again.
    if (closing) {
        QFile::remove(still);
        return;
    }
    captureLabel->setPixmap(QPixmap(still));
    if (QWidget* video = videoWindow())
        video->hide();
    captureLabel->setWindowOpacity(1.0);
    captureLabel->show();
    QFile::remove(still);
}

void VideoRecord::on_bt_save_clicked()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(ExportFiles::saveFolder(desktop));
    const QString proposal =
        ExportFiles::saveProposal(desktop, QStringLiteral("videostream"), videoFormat);
    const QString filter = tr("%1 Files (*.%2)").arg(videoFormat.toUpper(), videoFormat);
    const QString target = Dialogs::saveFileName(this, tr("Save As"), proposal, filter);
    if (!target.isEmpty()) {
        QString error;
        if (!copyRecording(target, &error)) {
            Dialogs::message(this, QMessageBox::Warning, QString(),
                             tr("Could not save the video to %1\n%2")
                                 .arg(QDir::toNativeSeparators(target), error));
        }
    }
    emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=SaveUpload&el=Save"));
}

bool VideoRecord::copyRecording(const QString& target, QString* error) const
{
    // The file the user agreed to replace is replaced only once the whole
    // recording is written beside it.
    QFile source(tmpFilePath());
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            *error = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (source.error() != QFileDevice::NoError) {
        *error = source.errorString();
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

void VideoRecord::on_bt_upload_clicked()
{
    if (!uploads || tmpFilePath().isEmpty())
        return;
    ++runningUploads;
    uploads->uploadVideo(tmpFilePath(), this, [this] { removeTmpFile(); });
    emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=SaveUpload&el=Upload"));
}

void VideoRecord::removeTmpFile()
{
    if (runningUploads > 0)
        --runningUploads;
    // A recorder closed during its upload waited for it: now it goes, and
    // its recording with it.
    if (runningUploads == 0 && !isVisible()) {
        discardRecording();
        deleteLater();
    }
}
