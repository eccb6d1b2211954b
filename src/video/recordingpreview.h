// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "video/previewplayer.h"

#include <QObject>
#include <QString>
#include <memory>

class QLabel;
class QMovie;
class QProcess;

// A finished recording shown paused on its first frame: a GIF as an
// animation in the recorder's capture area, an MP4 in the player's window
// laid over that area. When the player cannot show the file (or cannot be
// loaded) the area shows the first frame as a still picture instead.
class RecordingPreview : public QObject {
    Q_OBJECT
public:
    // How long ffmpeg may take to write the still.
    static constexpr int stillTimeoutMs = 30000;

    // What a click on play/pause did.
    enum class Step { PlayedGif, PausedGif, OpenedExternally, PlayedVideo, PausedVideo };

    // area: the capture area (not owned) the preview shows in or over.
    explicit RecordingPreview(QLabel* area, QObject* parent = nullptr);
    ~RecordingPreview() override;

    // Shows file, recorded in format; the player's window gets flags.
    void show(const QString& file, const QString& format, Qt::WindowFlags flags);
    // Plays or pauses; a video the player does not play opens in the
    // desktop's program for it.
    Step playPause();
    // Stops the player and closes its window; a still that arrives later is
    // not shown.
    void close();
    // Ends a still that is being made and stops the GIF.
    void discard();

    // The MP4 preview's window and player, made for the first MP4 preview.
    QWidget* videoWindow() const { return player ? player->videoWindow() : nullptr; }
    PreviewPlayer* mediaPlayer() const { return player.get(); }
    QMovie* gifPreview() const { return gifMovie; }

signals:
    // The video played to its end and is back on its first frame.
    void rewound();

private:
    void mediaStatusChanged(PreviewPlayer::MediaStatus status);
    void makeStill();
    void showStill(const QString& still);

    QLabel* area;
    std::unique_ptr<PreviewPlayer> player;
    QMovie* gifMovie = nullptr;
    QProcess* stillProcess = nullptr;
    QString file;
    QString format;
    bool closed = false;
};
