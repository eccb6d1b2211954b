// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "video/previewplayer.h"

#include <QMediaPlayer>
#include <QObject>
#include <memory>

class QVideoWidget;

// The preview player on the toolkit's media player (GStreamer here).
class MediaPreviewPlayer : public PreviewPlayer {
public:
    explicit MediaPreviewPlayer(Qt::WindowFlags flags);
    ~MediaPreviewPlayer() override;

    QWidget* videoWindow() const override;
    void setMedia(const QString& path) override;
    // Play, pause, stop and position pass straight to the media player.
    void play() override { player.play(); }
    void pause() override { player.pause(); }
    void stop() override { player.stop(); }
    State state() const override;
    qint64 position() const override { return player.position(); }
    void setStatusHandler(std::function<void(MediaStatus)> handler) override;

private:
    // Declared before player, so it is destroyed after the player.
    std::unique_ptr<QVideoWidget> window;
    QMediaPlayer player;
    // Empty until setStatusHandler is called.
    std::function<void(MediaStatus)> statusHandler;
};

// A Qt plugin: the metadata macro exports it under PreviewPlayerFactory_iid so the factory can be
// found at run time.
class VideoPlayerPlugin : public QObject, public PreviewPlayerFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PreviewPlayerFactory_iid)
    Q_INTERFACES(PreviewPlayerFactory)
public:
    PreviewPlayer* create(Qt::WindowFlags flags) override;
};
