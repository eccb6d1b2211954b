// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// What GStreamer's gst-launch-1.0 is told to record a PipeWire video stream
// (the desktop portal's screen cast) to a file, or to hand over frame by
// frame, cut down to a part of the stream.
class GstCommand {
public:
    // gst-launch-1.0 on PATH; empty when there is none.
    static QString program();

    // The pixels to cut from each side of a stream that shows the desktop
    // rectangle stream (logical coordinates) at scale device pixels per
    // logical one, to keep area. The kept part has even sides (H.264 wants
    // them). No cut when stream is unknown (a window's stream).
    static QMargins crop(const QRect& area, const QRect& stream, qreal scale);

    // Records node of the PipeWire remote fd (the default remote when fd is
    // negative), cut by crop, at framerate frames a second as H.264 (fastest
    // preset) into output: an MP4 in half-second fragments, or a Matroska
    // stream when output ends in .mkv. What reached the file plays even if
    // gst-launch is killed; ended by SIGINT, it closes the file. An MP4
    // carries the sound of soundSources (the sound server's source names,
    // read through its PulseAudio interface) as AAC, mixed when there are
    // several; the Matroska stream of a GIF has none.
    static QStringList recordArguments(int fd, uint node, const QMargins& crop,
                                       const QString& framerate, const QString& output,
                                       const QStringList& soundSources = {});

    // Hands each frame of node of the PipeWire remote fd, cut by crop, as it
    // comes into the descriptor out: raw BGRx pixels (QImage::Format_RGB32
    // rows on this machine), nothing between the frames, at the size the
    // stream has after the cut. gst-launch says that size on its standard
    // output (-v), in the caps of the sink named "frames".
    static QStringList frameArguments(int fd, uint node, const QMargins& crop, int out);
};
