// SPDX-License-Identifier: GPL-3.0-or-later
// Time and peak memory of opening small project files that claim a lot: a
// 32768×32768 picture, ten pen strokes of a million points, one text of
// 60 million characters. Each file is opened in a process of its own, so
// the peak is that of the opening alone.
//
//   projectopen_bench            makes the files and prints a table
//   projectopen_bench open FILE  opens one file and prints its figures

#include "editor/projectfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <zlib.h>

namespace {

// The high-water mark of this process's memory since it started (unlike
// getrusage's, not carried over from the parent across exec).
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    quint32 length = qToBigEndian<quint32>(data.size());
    out.append(reinterpret_cast<const char*>(&length), 4);
    QByteArray body(type);
    body.append(data);
    out.append(body);
    quint32 crc = qToBigEndian<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(body.constData()), body.size()));
    out.append(reinterpret_cast<const char*>(&crc), 4);
    return out;
}

// A white RGB PNG of side×side pixels, compressed row by row so that the
// whole picture is never held.
QByteArray whitePng(int side)
{
    QByteArray ihdr(13, 0);
    qToBigEndian<quint32>(side, ihdr.data());
    qToBigEndian<quint32>(side, ihdr.data() + 4);
    ihdr[8] = 8; // bits per sample
    ihdr[9] = 2; // RGB
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(chunk("IHDR", ihdr));

    z_stream z{};
    deflateInit(&z, 6);
    QByteArray row(1 + 3 * side, char(0xff));
    row[0] = 0; // no filter
    QByteArray idat;
    QByteArray out(1 << 16, 0);
    for (int y = 0; y < side; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = row.size();
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = out.size();
            deflate(&z, flush);
            idat.append(out.constData(), out.size() - int(z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    png.append(chunk("IDAT", idat));
    png.append(chunk("IEND", {}));
    return png;
}

QByteArray annotations(const QString& kind, int count, const QByteArray& points,
                       const QByteArray& text)
{
    QByteArray one = "{\"kind\":\"" + kind.toLatin1() +
                     "\",\"color\":\"#ffff0000\",\"size\":4,\"points\":[" + points +
                     "],\"box\":[1,2,30,20,29,18]";
    if (!text.isEmpty())
        one += ",\"text\":\"" + text + "\"";
    one += "}";
    QByteArray all;
    for (int i = 0; i < count; ++i)
        all += (i ? "," : "") + one;
    return all;
}

QByteArray description(int side, const QByteArray& annotationList)
{
    return "{\"format\":1,\"width\":" + QByteArray::number(side) +
           ",\"height\":" + QByteArray::number(side) +
           ",\"images\":[\"images/0.png\"],\"step_start\":1,\"annotations\":[" + annotationList +
           "]}";
}

bool writeProject(const QString& path, const QByteArray& json, const QByteArray& png)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    auto add = [&](const QString& name, const QByteArray& bytes, bool deflated) {
        QuaZipFile file(&zip);
        return file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0,
                         deflated ? Z_DEFLATED : 0) &&
               file.write(bytes) == bytes.size();
    };
    const bool ok = add(QStringLiteral("project.json"), json, true) &&
                    add(QStringLiteral("images/0.png"), png, false);
    zip.close();
    return ok && zip.getZipError() == ZIP_OK;
}

int openOne(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    ProjectFile::Content content;
    QString error;
    const ProjectFile::Failure failure = ProjectFile::read(path, &content, &error);
    std::printf("%lld ms\t%ld MB\t%s\n", static_cast<long long>(timer.elapsed()), peakKb() / 1024,
                failure == ProjectFile::Failure::None ? "opened" : qPrintable(error.simplified()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Pixmaps need a platform; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("open"))
        return openOne(args.at(2));

    QTemporaryDir dir;
    const QByteArray smallPng = whitePng(64);
    QByteArray millionPoints;
    millionPoints.reserve(4 * 1000000);
    for (int i = 0; i < 1000000; ++i)
        millionPoints += i ? ",1,2" : "1,2";
    struct Case {
        const char* name;
        QByteArray json;
        QByteArray png;
    };
    const QList<Case> cases{
        {"picture of 32768x32768", description(32768, {}), whitePng(32768)},
        {"ten pen strokes of 1M points", description(64, annotations("pen", 10, millionPoints, {})),
         smallPng},
        {"a text of 60M characters",
         description(64, annotations("text", 1, "1,2,30,20", QByteArray(60000000, 'x'))), smallPng},
    };
    std::printf("case\tfile\ttime\tpeak memory\tresult\n");
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".zorvane"));
        if (!writeProject(path, c.json, c.png)) {
            std::printf("%s\tcould not be written\n", c.name);
            continue;
        }
        QProcess opener;
        opener.start(QCoreApplication::applicationFilePath(), {QStringLiteral("open"), path});
        opener.waitForFinished(-1);
        std::printf("%s\t%lld KB\t%s", c.name, QFileInfo(path).size() / 1024,
                    opener.readAllStandardOutput().replace('\n', "").constData());
        std::printf("\n");
    }
    return 0;
}
