// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gstcommand.h"

#include <QStandardPaths>
#include <QtMath>

QString GstCommand::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
}

QMargins GstCommand::crop(const QRect& area, const QRect& stream, qreal scale)
{
    if (stream.isEmpty() || scale <= 0)
        return {};
    const QRect part = area.intersected(stream).translated(-stream.topLeft());
    if (part.isEmpty())
        return {};
    const int width = qRound(stream.width() * scale);
    const int height = qRound(stream.height() * scale);
    const int left = qRound(part.x() * scale);
    const int top = qRound(part.y() * scale);
    const int keptWidth = qMax(2, qMin(qRound(part.width() * scale), width - left) & ~1);
    const int keptHeight = qMax(2, qMin(qRound(part.height() * scale), height - top) & ~1);
    return QMargins(left, top, qMax(0, width - left - keptWidth),
                    qMax(0, height - top - keptHeight));
}

QStringList GstCommand::recordArguments(int fd, uint node, const QMargins& crop,
                                        const QString& framerate, const QString& output,
                                        const QStringList& soundSources)
{
    const bool matroska = output.endsWith(QLatin1String(".mkv"));
    const bool sound = !matroska && !soundSources.isEmpty();
    // -e: SIGINT sends the end of the stream through, so the muxer writes
    // a complete file before gst-launch ends.
    QStringList args{QStringLiteral("-e"), QStringLiteral("pipewiresrc")};
    if (fd >= 0)
        args << QStringLiteral("fd=%1").arg(fd);
    const int fps = qMax(1, framerate.toInt());
    // The compositor sends frames only when the screen changes: the last one
    // is repeated in between, and videorate makes the steady rate the
    // muxer needs (it refuses buffers without time stamps).
    args << QStringLiteral("path=%1").arg(node) << QStringLiteral("do-timestamp=true")
         << QStringLiteral("keepalive-time=%1").arg(qMax(1, 1000 / fps)) << QStringLiteral("!");
    if (!crop.isNull())
        args << QStringLiteral("videocrop") << QStringLiteral("left=%1").arg(crop.left())
             << QStringLiteral("top=%1").arg(crop.top())
             << QStringLiteral("right=%1").arg(crop.right())
             << QStringLiteral("bottom=%1").arg(crop.bottom()) << QStringLiteral("!");
    args << QStringLiteral("videoconvert") << QStringLiteral("!") << QStringLiteral("videorate")
         << QStringLiteral("!") << QStringLiteral("video/x-raw,format=I420,framerate=%1/1").arg(fps)
         << QStringLiteral("!") << QStringLiteral("x264enc")
         << QStringLiteral("speed-preset=ultrafast") << QStringLiteral("!")
         << QStringLiteral("h264parse") << QStringLiteral("!");
    if (sound) {
        // The picture and the sound meet in the muxer, named below.
        args << QStringLiteral("mux.");
        // Time-stamped as they arrive, against the clock the picture's
        // frames get theirs from. A queue of seconds: a slow encoder never
        // holds up the sound.
        const auto source = [&args](const QString& name) {
            args << QStringLiteral("pulsesrc") << QStringLiteral("device=") + name
                 << QStringLiteral("do-timestamp=true") << QStringLiteral("!")
                 << QStringLiteral("audioconvert") << QStringLiteral("!")
                 << QStringLiteral("audioresample") << QStringLiteral("!")
                 << QStringLiteral("audio/x-raw,rate=48000,channels=2") << QStringLiteral("!")
                 << QStringLiteral("queue") << QStringLiteral("max-size-time=3000000000")
                 << QStringLiteral("max-size-buffers=0") << QStringLiteral("max-size-bytes=0")
                 << QStringLiteral("!");
        };
        if (soundSources.size() == 1) {
            source(soundSources.first());
        } else {
            for (const QString& name : soundSources) {
                source(name);
                args << QStringLiteral("mix.");
            }
            args << QStringLiteral("audiomixer") << QStringLiteral("name=mix")
                 << QStringLiteral("!");
        }
        args << QStringLiteral("avenc_aac") << QStringLiteral("!") << QStringLiteral("aacparse")
             << QStringLiteral("!") << QStringLiteral("mux.");
    }
    if (matroska)
        args << QStringLiteral("matroskamux");
    else
        // Fragments after an empty index: no index to write at the end.
        args << QStringLiteral("mp4mux") << QStringLiteral("fragment-duration=500");
    if (sound)
        args << QStringLiteral("name=mux");
    // Unbuffered: what the muxer wrote is in the file at once.
    args << QStringLiteral("!") << QStringLiteral("filesink") << QStringLiteral("buffer-mode=2")
         << QStringLiteral("location=") + output;
    return args;
}

QStringList GstCommand::frameArguments(int fd, uint node, const QMargins& crop, int out)
{
    QStringList args{QStringLiteral("-v"), QStringLiteral("pipewiresrc")};
    if (fd >= 0)
        args << QStringLiteral("fd=%1").arg(fd);
    // No keepalive: a frame comes only when the screen changed.
    args << QStringLiteral("path=%1").arg(node) << QStringLiteral("!");
    if (!crop.isNull())
        args << QStringLiteral("videocrop") << QStringLiteral("left=%1").arg(crop.left())
             << QStringLiteral("top=%1").arg(crop.top())
             << QStringLiteral("right=%1").arg(crop.right())
             << QStringLiteral("bottom=%1").arg(crop.bottom()) << QStringLiteral("!");
    args << QStringLiteral("videoconvert") << QStringLiteral("!")
         << QStringLiteral("video/x-raw,format=BGRx") << QStringLiteral("!")
         << QStringLiteral("fdsink") << QStringLiteral("name=frames")
         << QStringLiteral("fd=%1").arg(out) << QStringLiteral("sync=false");
    return args;
}
