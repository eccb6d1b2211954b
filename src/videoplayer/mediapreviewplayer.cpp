// SPDX-License-Identifier: GPL-3.0-or-later
#include "videoplayer/mediapreviewplayer.h"

#include <QUrl>
#include <QVideoWidget>

// The video window is created without a parent and owned by window; flags make it its own
// top-level window.
MediaPreviewPlayer::MediaPreviewPlayer(Qt::WindowFlags flags)
    : window(std::make_unique<QVideoWidget>())
{
    window->setWindowFlags(flags);
    player.setVideoOutput(window.get());
    // Qt's statuses are mapped onto PreviewPlayer's; the context &player ends the connection
    // together with the player.
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &player,
                     [this](QMediaPlayer::MediaStatus status) {
                         // Statuses arriving before a handler is set are dropped.
                         if (!statusHandler)
                             return;
                         switch (status) {
                         case QMediaPlayer::LoadedMedia:
                             statusHandler(LoadedMedia);
                             break;
                         case QMediaPlayer::EndOfMedia:
                             statusHandler(EndOfMedia);
                             break;
                         case QMediaPlayer::InvalidMedia:
                             statusHandler(InvalidMedia);
                             break;
                         // Every other Qt status reaches the handler as OtherStatus.
                         default:
                             statusHandler(OtherStatus);
                         }
                     });
}

MediaPreviewPlayer::~MediaPreviewPlayer()
{
    // Playback stops and the output is detached while both the player and the window still exist.
    player.stop();
    // The cast picks the QVideoWidget overload of setVideoOutput for the null pointer.
    player.setVideoOutput(static_cast<QVideoWidget*>(nullptr));
}

QWidget* MediaPreviewPlayer::videoWindow() const
{
    return window.get();
}

void MediaPreviewPlayer::setMedia(const QString& path)
{
    // A local path becomes a file URL.
    player.setMedia(QUrl::fromLocalFile(path));
}

PreviewPlayer::State MediaPreviewPlayer::state() const
{
    // Any state other than playing or paused is reported as StoppedState.
    switch (player.state()) {
    case QMediaPlayer::PlayingState:
        return PlayingState;
    case QMediaPlayer::PausedState:
        return PausedState;
    default:
        return StoppedState;
    }
}

void MediaPreviewPlayer::setStatusHandler(std::function<void(MediaStatus)> handler)
{
    statusHandler = std::move(handler);
}

PreviewPlayer* VideoPlayerPlugin::create(Qt::WindowFlags flags)
{
    // The caller receives the only pointer to the new player.
    return new MediaPreviewPlayer(flags);
}
