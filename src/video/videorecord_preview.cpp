// SPDX-License-Identifier: GPL-3.0-or-later
// The finished recording: preview, save and upload.
#include "cloud/uploadlauncher.h"
#include "cloud/uploadprogress.h"
#include "core/dialogs.h"
#include "core/picturesaver.h"
#include "core/uploadconsent.h"
#include "ui_videorecord.h"
#include "video/recordingpreview.h"
#include "video/videorecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Returns nullptr while no preview object exists, so callers can ask for the window before any
// preview has been built.
QWidget* VideoRecord::videoWindow() const
{
    return preview ? preview->videoWindow() : nullptr;
}

PreviewPlayer* VideoRecord::mediaPlayer() const
{
    return preview->mediaPlayer();
}

QMovie* VideoRecord::gifPreview() const
{
    return preview->gifPreview();
}

void VideoRecord::showPreview()
{
    // The recording controls give way to the playback controls; the button shows the play symbol
    // until the first play/pause step changes it.
    ui->recordWidget->hide();
    ui->playWidget->show();
    ui->bt_play_pause->setText(QStringLiteral("►"));
    // The preview gets the recording's path, its format and this window's flags, so a GIF and an
    // MP4 can be shown by different means.
    preview->show(tmpFilePath(), videoFormat, windowFlags());
    emit previewShown();
}

void VideoRecord::on_bt_play_pause_clicked()
{
    // playPause reports the step it took: the label follows the new state ("||" while playing, "►"
    // while paused), opening the file externally leaves the label as it was, and each step sends
    // its own analytics label.
    switch (preview->playPause()) {
    case RecordingPreview::Step::PlayedGif:
        ui->bt_play_pause->setText(QStringLiteral("||"));
        emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=PlayPause&el=PlayGif"));
        break;
    case RecordingPreview::Step::PausedGif:
        ui->bt_play_pause->setText(QStringLiteral("►"));
        emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=PlayPause&el=PauseGif"));
        break;
    case RecordingPreview::Step::OpenedExternally:
        emit emitAnalitycs(
            QStringLiteral("ec=VideoButtons&ea=PlayPause&el=OpenVideoInExternalPlayer"));
        break;
    case RecordingPreview::Step::PlayedVideo:
        ui->bt_play_pause->setText(QStringLiteral("||"));
        emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=PlayPause&el=PlayMP4"));
        break;
    case RecordingPreview::Step::PausedVideo:
        ui->bt_play_pause->setText(QStringLiteral("►"));
        emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=PlayPause&el=PauseMP4"));
        break;
    }
}

void VideoRecord::on_bt_save_clicked()
{
    // Named as pictures are, in their folder: the Saving settings' pattern.
    QDir().mkpath(PictureSaver::folder());
    const QString proposal = PictureSaver::proposal(
        {QDateTime::currentDateTime(), QString(), captureGeometry().size()}, videoFormat);
    // For "mp4" the filter reads "MP4 Files (*.mp4)".
    const QString filter = tr("%1 Files (*.%2)").arg(videoFormat.toUpper(), videoFormat);
    const QString target = Dialogs::saveFileName(this, tr("Save As"), proposal, filter);
    // An empty target (no file chosen) writes nothing, but the Save event below is sent either
    // way.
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
    // QSaveFile writes to a temporary file next to target and only replaces target on commit, so
    // every failure path below leaves target untouched.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    QByteArray chunk;
    // Copies 1 MiB (1 << 20 bytes) at a time; read gives an empty array both at end of file and on
    // a read error, which is why source.error() is checked after the loop.
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        // A short write cancels the save so the partial temporary file is dropped.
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
    // The rename itself can fail, and its reason is then taken from out.
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

void VideoRecord::on_bt_upload_clicked()
{
    // Without an upload launcher or a recording path the click does nothing.
    if (!uploads || tmpFilePath().isEmpty())
        return;
    const QFileInfo recording(tmpFilePath());
    // The user sees the file's name and size before agreeing; a refusal returns before the upload
    // counter changes.
    if (!UploadConsent::granted(this, recording.fileName(), recording.size(),
                                UploadConsent::Kind::File))
        return;
    // Counted before the upload starts, so the callback's removeTmpFile always has a count to take
    // back.
    ++runningUploads;
    uploads->uploadVideo(tmpFilePath(), this, [this] { removeTmpFile(); });
    emit emitAnalitycs(QStringLiteral("ec=VideoButtons&ea=SaveUpload&el=Upload"));
}

void VideoRecord::removeTmpFile()
{
    // The guard keeps the counter from going below zero if removeTmpFile runs without a matching
    // upload.
    if (runningUploads > 0)
        --runningUploads;
    // A recorder closed during its upload waited for it: now it goes, and
    // its recording with it.
    if (runningUploads == 0 && !isVisible()) {
        // The recording is dropped at once, while the object itself is deleted only once control
        // returns to the event loop.
        discardRecording();
        deleteLater();
    }
}
