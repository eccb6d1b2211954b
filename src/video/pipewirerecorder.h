// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "video/screenrecorder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <memory>

class PortalScreenCast;
class QTemporaryDir;
class QTimer;

// The Wayland recorder: the desktop portal's screen cast (asked once; its
// restore token is kept in the settings) recorded from PipeWire by
// gst-launch-1.0 to MP4, cut to the framed rectangle; a GIF is made from
// that MP4 by ffmpeg through the palette when the recording ends.
class PipeWireRecorder : public ScreenRecorder {
    Q_OBJECT
public:
    explicit PipeWireRecorder(QObject* parent = nullptr);
    ~PipeWireRecorder() override;

    bool start(const QString& format, const QString& framerate, const QRect& area,
               QString* error) override;
    bool stop() override;
    void discard() override;
    bool isRunning() const override { return busy; }
    QString filePath() const override { return path; }
    bool wroteRecording() const override;
    void setQuitTimeout(int ms) override;

    // The kinds of source the desktop offers the user (PortalScreenCast::
    // Source bits): a screen, cut to the framed rectangle, by default; a
    // window is recorded whole.
    void setSources(uint kinds) { sources = kinds; }

private:
    class Process;
    // The restore token kept for this kind of source; empty when none.
    QString storedToken() const;
    void castReady();
    void castFailed(const QString& reason);
    void recordingFinished(int exitCode, QProcess::ExitStatus status);
    void makeGif();
    void finish();
    void killProcess();

    PortalScreenCast* cast;
    Process* process;
    QProcess* gif;
    QTimer* quitTimer;
    int quitMs = 30000;
    QElapsedTimer grabClock;
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
    QString streamPath;
    QString format;
    QString framerate;
    QRect area;
    uint sources = 1;
    bool busy = false;
    bool stopping = false;
    bool complete = false;
    bool playing = false;
};
