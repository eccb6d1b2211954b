// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/ffmpegcommand.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& programDirOverride()
{
    static QString dir;
    return dir;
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

QString FfmpegCommand::palette()
{
    return programDir() + QStringLiteral("/palette.png");
}

QStringList FfmpegCommand::recordArguments(const QString& format, const QString& framerate,
                                           const QRect& area, const QString& display,
                                           const QString& palette, const QString& output)
{
    QStringList args{QStringLiteral("-f"),
                     QStringLiteral("x11grab"),
                     QStringLiteral("-framerate"),
                     framerate,
                     QStringLiteral("-video_size"),
                     QStringLiteral("%1x%2").arg(area.width()).arg(area.height()),
                     QStringLiteral("-i"),
                     QStringLiteral("%1+%2,%3").arg(display).arg(area.x()).arg(area.y())};
    if (format == QLatin1String("gif")) {
        // Dithering against the palette costs more than the grab itself and
        // makes a 623 x 500 GIF lose half its frames on two cores.
        args << QStringLiteral("-i") << palette << QStringLiteral("-filter_complex")
             << QStringLiteral("fps=") + framerate +
                    QStringLiteral(",scale=0:-1:flags=lanczos[x];[x][1:v]paletteuse=dither=none");
    } else {
        // x264's default preset cannot keep up with a full-screen grab on a
        // small machine: it drops most frames and needs seconds to flush at
        // the end. The fastest preset keeps every frame.
        args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-vf")
             << QStringLiteral("scale=trunc(iw/2)*2:trunc(ih/2)*2") << QStringLiteral("-preset")
             << QStringLiteral("ultrafast");
    }
    args << output;
    return args;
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
