// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

// Records a desktop rectangle into a file of a private folder (owner only)
// of its own, one recording at a time: ffmpeg's screen grab on X11, the
// desktop portal's screen cast through PipeWire on Wayland. The recorder
// the window system needs is chosen once, by create(). The folder, and the
// recording in it, go with discard().
class ScreenRecorder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The recorder for this session's window system.
    static ScreenRecorder* create(QObject* parent);

    // Starts recording area (desktop coordinates) as format ("mp4" or
    // "gif") at framerate frames a second. False, with a sentence for the
    // user in error, when it cannot even begin; a later failure comes
    // through failed(). started() follows once frames are being recorded.
    virtual bool start(const QString& format, const QString& framerate, const QRect& area,
                       QString* error) = 0;
    // Ends the recording with a complete file; ended() follows. False when
    // nothing records or finishes.
    virtual bool stop() = 0;
    // Ends a running recording without a word and removes the folder.
    virtual void discard() = 0;
    // Takes over folder, a recording cut off by a program that is gone
    // (UnfinishedMark::leftovers), and finishes it as stop() would; ended()
    // follows. False when this recorder cannot or nothing is left in it.
    virtual bool adopt(const QString& folder)
    {
        Q_UNUSED(folder)
        return false;
    }

    // A recording runs or is being finished.
    virtual bool isRunning() const = 0;
    // The output file of the current or last recording.
    virtual QString filePath() const = 0;
    // After ended: a complete file with something in it was written.
    virtual bool wroteRecording() const = 0;
    // How long finishing may take after stop() before the recording is
    // given up (30 s).
    virtual void setQuitTimeout(int ms) = 0;

signals:
    void started();
    // The recording has ended, however.
    void ended();
    // The recording could not start; a sentence for the user. Nothing runs
    // any more.
    void failed(const QString& reason);
    // Something went wrong while the recording goes on (the sound was lost
    // while the picture is still recorded); a sentence for the user.
    void notice(const QString& text);
};
