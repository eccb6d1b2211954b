// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/ffmpegcommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <limits>

namespace {

QString& programDirOverride()
{
    static QString dir;
    return dir;
}

// The palette is made from the recording itself, which ffmpeg reads twice:
// once for the colours it holds, once to map every frame onto them with
// error diffusion, so that gradients keep their hues instead of turning
// into flat bands. Only the changed part of each frame is mapped again.
// Without a framerate the frames keep the stream's own times.
QString gifFilter(const QString& framerate)
{
    if (framerate.isEmpty())
        return QStringLiteral(
            "[0:v]palettegen[p];[1:v][p]paletteuse=dither=sierra2_4a:diff_mode=rectangle");
    return QStringLiteral("[0:v]fps=%1,palettegen[p];[1:v]fps=%1[v];"
                          "[v][p]paletteuse=dither=sierra2_4a:diff_mode=rectangle")
        .arg(framerate);
}

} // namespace

QString FfmpegCommand::programDir()
{
    const QString& dir = programDirOverride();
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

void FfmpegCommand::setProgramDir(const QString& dir)
{
    programDirOverride() = dir;
}

QString FfmpegCommand::program()
{
    // A file beside the executable is taken even when it cannot run: the
    // user then hears that it cannot be started.
    const QString beside = programDir() + QStringLiteral("/ffmpeg");
    if (QFileInfo(beside).isFile())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QStringList FfmpegCommand::recordArguments(const QString& format, const QString& framerate,
                                           const QRect& area, const QString& display,
                                           const QString& output, const QStringList& soundSources)
{
    const bool gif = format == QLatin1String("gif");
    const bool sound = !gif && !soundSources.isEmpty();
    QStringList args;
    // Every input keeps the time of the clock it was read at (the same for
    // the screen and the sound server), so a sound and its frame stay
    // together; the output starts at the first of them.
    if (sound)
        args << QStringLiteral("-copyts") << QStringLiteral("-thread_queue_size")
             << QStringLiteral("512");
    args << QStringLiteral("-f") << QStringLiteral("x11grab") << QStringLiteral("-framerate")
         << framerate << QStringLiteral("-video_size")
         << QStringLiteral("%1x%2").arg(area.width()).arg(area.height()) << QStringLiteral("-i")
         << QStringLiteral("%1+%2,%3").arg(display).arg(area.x()).arg(area.y());
    if (sound) {
        for (const QString& source : soundSources)
            // A queue of seconds: a slow picture never holds up the sound.
            // Fragments of 50 ms: the sound's end is not lost at the stop.
            args << QStringLiteral("-thread_queue_size") << QStringLiteral("4096")
                 << QStringLiteral("-f") << QStringLiteral("pulse")
                 << QStringLiteral("-fragment_size") << QStringLiteral("9600")
                 << QStringLiteral("-i") << source;
        // Each sound is held to its time stamps: where the sound server
        // lost some of it (a busy machine) silence fills the gap, and
        // where it sent more, the surplus goes, once 40 ms are amiss. So
        // the sound does not drift away from the picture. (Stretching it
        // instead warbles a steady tone on a server whose latency wavers.)
        QString graph;
        QString mix;
        for (int i = 1; i <= soundSources.size(); ++i) {
            graph +=
                QStringLiteral("[%1:a]aresample=min_comp=0.04:min_hard_comp=0.04[s%1];").arg(i);
            mix += QStringLiteral("[s%1]").arg(i);
        }
        if (soundSources.size() == 1)
            graph += QStringLiteral("[s1]anull[sound]");
        else
            graph +=
                mix +
                QStringLiteral("amix=inputs=%1:duration=longest[sound]").arg(soundSources.size());
        args << QStringLiteral("-filter_complex") << graph << QStringLiteral("-map")
             << QStringLiteral("0:v") << QStringLiteral("-map") << QStringLiteral("[sound]");
        args << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
             << QStringLiteral("160k") << QStringLiteral("-avoid_negative_ts")
             << QStringLiteral("make_zero");
    }
    if (gif) {
        // Grabbed without loss first: the GIF is made from it at the end.
        // Its palette needs every frame, and mapping frames onto a palette
        // while grabbing loses frames on a small machine.
        args << QStringLiteral("-c:v") << QStringLiteral("libx264rgb") << QStringLiteral("-qp")
             << QStringLiteral("0") << QStringLiteral("-preset") << QStringLiteral("ultrafast");
        // Matroska in clusters of half a second: the muxer keeps a cluster
        // to itself until it closes, and one killed in the middle leaves a
        // stream that reads up to its last closed cluster.
        args << QStringLiteral("-cluster_time_limit") << QStringLiteral("500");
    } else {
        // x264's default preset cannot keep up with a full-screen grab on a
        // small machine: it drops most frames and needs seconds to flush at
        // the end. The fastest preset keeps every frame.
        args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-vf")
             << QStringLiteral("scale=trunc(iw/2)*2:trunc(ih/2)*2") << QStringLiteral("-preset")
             << QStringLiteral("ultrafast");
        // An MP4 in fragments of half a second, each complete on its own: a
        // recorder killed in the middle leaves a file that plays up to its
        // last fragment. finishArguments makes it an ordinary MP4.
        args << QStringLiteral("-frag_duration") << QStringLiteral("500000")
             << QStringLiteral("-movflags") << QStringLiteral("+empty_moov+default_base_moof");
    }
    // Every frame reaches the file at once, not when a buffer is full.
    args << QStringLiteral("-flush_packets") << QStringLiteral("1") << output;
    return args;
}

QString FfmpegCommand::gifStreamName()
{
    return QStringLiteral("stream.mkv");
}

QStringList FfmpegCommand::finishArguments(const QString& input, const QString& format,
                                           const QString& output)
{
    const QString muxer =
        format == QLatin1String("gif") ? QStringLiteral("gif") : QStringLiteral("mp4");
    return {QStringLiteral("-v"), QStringLiteral("error"),
            QStringLiteral("-i"), input,
            QStringLiteral("-c"), QStringLiteral("copy"),
            QStringLiteral("-f"), muxer,
            QStringLiteral("-y"), output};
}

QStringList FfmpegCommand::gifArguments(const QString& input, const QString& framerate,
                                        const QString& output)
{
    return {QStringLiteral("-i"),
            input,
            QStringLiteral("-i"),
            input,
            QStringLiteral("-filter_complex"),
            gifFilter(framerate),
            QStringLiteral("-f"),
            QStringLiteral("gif"),
            QStringLiteral("-y"),
            output};
}

int FfmpegCommand::gifTimeLimit(int quitMs, qint64 grabbedMs)
{
    return int(std::min<qint64>(quitMs + grabbedMs * 20, std::numeric_limits<int>::max()));
}

QString FfmpegCommand::recordingName(const QString& format)
{
    return QStringLiteral("videostream%1.%2")
        .arg(QRandomGenerator::global()->bounded(32768))
        .arg(format);
}

QStringList FfmpegCommand::stillArguments(const QString& input, const QString& output)
{
    return {QStringLiteral("-i"),
            input,
            QStringLiteral("-vframes"),
            QStringLiteral("1"),
            QStringLiteral("-f"),
            QStringLiteral("image2"),
            output};
}
