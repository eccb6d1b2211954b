// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/recordingpreview.h"

#include "video/ffmpegcommand.h"
#include "video/previewplayerloader.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QProcess>
#include <QTimer>
#include <QUrl>

RecordingPreview::RecordingPreview(QLabel* area, QObject* parent) : QObject(parent), area(area) {}

RecordingPreview::~RecordingPreview()
{
    // The player, whose status handler captures this, goes while the rest of the object still
    // stands.
    player.reset();
    delete gifMovie;
}

void RecordingPreview::show(const QString& file, const QString& format, Qt::WindowFlags flags)
{
    this->file = file;
    this->format = format;
    if (format == QLatin1String("gif")) {
        area->setWindowOpacity(1.0);
        delete gifMovie;
        gifMovie = new QMovie(file);
        gifMovie->start();
        // Started and paused at once: the movie stands on its first frame until playPause().
        gifMovie->setPaused(true);
        area->setMovie(gifMovie);
        area->show();
        return;
    }
    // The MP4 shows in the player's own window over the area, not in the label.
    area->hide();
    // The player and its window are made for the first MP4 only.
    if (!player) {
        player.reset(PreviewPlayerLoader::create(flags));
        if (player) {
            player->setStatusHandler(
                [this](PreviewPlayer::MediaStatus status) { mediaStatusChanged(status); });
        }
    }
    if (!player) {
        // Without the player the first frame stands for the video.
        makeStill();
        return;
    }
    // The video window is laid exactly over the capture area.
    player->videoWindow()->setGeometry(area->geometry());
    player->setMedia(file);
    // Play then pause leaves the video on its first frame, as the GIF is shown.
    player->play();
    player->pause();
    player->videoWindow()->show();
}

RecordingPreview::Step RecordingPreview::playPause()
{
    // The GIF branch needs a visible area and a valid movie; otherwise the player's state decides
    // below.
    if (format == QLatin1String("gif") && area->isVisible() && gifMovie && gifMovie->isValid()) {
        if (gifMovie->state() == QMovie::Paused) {
            gifMovie->setPaused(false);
            return Step::PlayedGif;
        }
        gifMovie->setPaused(true);
        return Step::PausedGif;
    }
    // No player counts as stopped, so the file opens in the desktop's program for it.
    const PreviewPlayer::State state = player ? player->state() : PreviewPlayer::StoppedState;
    if (state == PreviewPlayer::StoppedState) {
        QDesktopServices::openUrl(QUrl::fromUserInput(file));
        return Step::OpenedExternally;
    }
    if (state == PreviewPlayer::PausedState) {
        player->play();
        return Step::PlayedVideo;
    }
    player->pause();
    return Step::PausedVideo;
}

void RecordingPreview::mediaStatusChanged(PreviewPlayer::MediaStatus status)
{
    if (status == PreviewPlayer::EndOfMedia) {
        // Play then pause brings the finished video back to its first frame; rewound() tells so.
        player->play();
        player->pause();
        emit rewound();
    } else if (status == PreviewPlayer::InvalidMedia) {
        qDebug() << "mediaStatusChanged::InvalidMedia";
        makeStill();
    }
}

void RecordingPreview::makeStill()
{
    const QString program = FfmpegCommand::program();
    // The still is named after the recording, as "a.mp4" gives "a.mp4.jpg".
    const QString still = file + QStringLiteral(".jpg");
    // Without ffmpeg, showStill runs at once with the path ffmpeg would have written.
    if (program.isEmpty()) {
        showStill(still);
        return;
    }
    delete stillProcess;
    stillProcess = new QProcess(this);
    // The timer is a child of the process and goes with it; killing ends the process, so finished
    // still shows the still.
    auto* limit = new QTimer(stillProcess);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, stillProcess, &QProcess::kill);
    const auto done = [this, still] { showStill(still); };
    connect(stillProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, done);
    // Other errors, such as a crash or the kill, are followed by finished, which already calls
    // done, so done runs once.
    connect(stillProcess, &QProcess::errorOccurred, this, [this, done](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            done();
    });
    stillProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // ffmpeg's output is thrown away; its errors reach this program's error channel.
    stillProcess->setStandardOutputFile(QProcess::nullDevice());
    stillProcess->start(program, FfmpegCommand::stillArguments(file, still));
    limit->start(stillTimeoutMs);
}

void RecordingPreview::showStill(const QString& still)
{
    // A closed recorder only waits for its upload: nothing shows again.
    if (closed) {
        // The still file is removed either way, so none stays beside the recording.
        QFile::remove(still);
        return;
    }
    area->setPixmap(QPixmap(still));
    // The video window lies over the area and would hide the still.
    if (QWidget* video = videoWindow())
        video->hide();
    area->setWindowOpacity(1.0);
    area->show();
    QFile::remove(still);
}

void RecordingPreview::close()
{
    // Set first, so a still that arrives afterwards is dropped by showStill.
    closed = true;
    if (player) {
        player->stop();
        player->videoWindow()->close();
    }
}

void RecordingPreview::discard()
{
    if (stillProcess && stillProcess->state() != QProcess::NotRunning) {
        // Signals blocked, so the kill does not end in showStill.
        stillProcess->blockSignals(true);
        stillProcess->kill();
        // Waits at most 5 s for the process to end.
        stillProcess->waitForFinished(5000);
    }
    if (gifMovie)
        gifMovie->stop();
}
