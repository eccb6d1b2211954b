// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "video/screenrecorder.h"
#include "video/recordingfolder.h"

#include <QProcess>

class FfmpegSession;
class PortalScreenCast;
class QTimer;
class RecorderProcess;

// The Wayland recorder: the desktop portal's screen cast (asked once; its
// restore token is kept in the settings) recorded from PipeWire by
// gst-launch-1.0, cut to the framed rectangle, into a private folder that
// carries an unfinished mark while it records. The MP4 is written in
// half-second fragments and a GIF's grab as a Matroska stream, so a
// recording cut off by a crash plays up to its last fragment; gst-launch
// ends its file and itself when the program dies. Once the grab has ended,
// ffmpeg finishes the folder as it finishes one left by a crash (an
// ordinary MP4, or the GIF made through the recording's own palette).
class PipeWireRecorder : public ScreenRecorder {
    Q_OBJECT
public:
    explicit PipeWireRecorder(QObject* parent = nullptr);
    ~PipeWireRecorder() override;

    bool start(const QString& format, const QString& framerate, const QRect& area,
               QString* error) override;
    bool stop() override;
    void discard() override;
    bool adopt(const QString& folder) override;
    bool isRunning() const override { return busy; }
    QString filePath() const override;
    bool wroteRecording() const override;
    void setQuitTimeout(int ms) override;

    // The kinds of source the desktop offers the user (PortalScreenCast::
    // Source bits): a screen, cut to the framed rectangle, by default; a
    // window is recorded whole.
    void setSources(uint kinds) { sources = kinds; }

private:
    // The restore token kept for this kind of source; empty when none.
    QString storedToken() const;
    void castReady();
    void castFailed(const QString& reason);
    void recordingFinished(int exitCode, QProcess::ExitStatus status);
    // Hands the folder to the finisher; false when there is none to hand it.
    bool finishFolder();
    void finisherEnded();
    void finish();
    void killProcess();

    PortalScreenCast* cast;
    RecorderProcess* process;
    // Makes the grab the recording (ffmpeg), after a stop or a crash.
    FfmpegSession* finisher;
    QTimer* quitTimer;
    int quitMs = 30000;
    RecordingFolder folder;
    QString path;
    QString streamPath;
    QString format;
    QString framerate;
    QRect area;
    uint sources = 1;
    // The sound server's sources recorded beside the picture (none for a
    // GIF, or when the settings ask for none).
    QStringList soundSources;
    bool busy = false;
    bool stopping = false;
    bool complete = false;
    bool playing = false;
    // The finisher has the folder: its file and its outcome are the ones.
    bool handedOver = false;
};
