// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtPlugin>
#include <functional>

class QWidget;

// Plays a recording in a window of its own. The media framework behind it
// lives in a plugin that is loaded on the first MP4 preview, so a program
// that never shows one does not carry it.
class PreviewPlayer {
public:
    enum State { StoppedState, PlayingState, PausedState };
    enum MediaStatus { OtherStatus, LoadedMedia, EndOfMedia, InvalidMedia };

    virtual ~PreviewPlayer() = default;
    // The top-level window the video is shown in (owned by the player).
    virtual QWidget* videoWindow() const = 0;
    virtual void setMedia(const QString& path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual State state() const = 0;
    virtual qint64 position() const = 0;
    // Called with every change of the media's status.
    virtual void setStatusHandler(std::function<void(MediaStatus)> handler) = 0;
};

class PreviewPlayerFactory {
public:
    virtual ~PreviewPlayerFactory() = default;
    // A player whose window has flags.
    virtual PreviewPlayer* create(Qt::WindowFlags flags) = 0;
};

#define PreviewPlayerFactory_iid "org.zorvane.PreviewPlayerFactory/1"
Q_DECLARE_INTERFACE(PreviewPlayerFactory, PreviewPlayerFactory_iid)
