// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktopsession.h"

#include "testenv.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

QSize DesktopSession::outputSize()
{
    // Parses WIDTHxHEIGHT, defaulting to 1920x1080. A value that does not split into exactly two
    // parts gives a null QSize, and a non-numeric part becomes 0.
    const QStringList size = qEnvironmentVariable("ZORVANE_WL_SIZE", QStringLiteral("1920x1080"))
                                 .split(QLatin1Char('x'));
    return size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
}

qreal DesktopSession::scale()
{
    // Defaults to 1; text that does not parse as a number gives 0.
    return qEnvironmentVariable("ZORVANE_WL_SCALE", QStringLiteral("1")).toDouble();
}

int DesktopSession::outputCount()
{
    // An unset, zero, negative or non-integer value falls back to one output.
    return qEnvironmentVariableIntValue("ZORVANE_WL_OUTPUTS") > 0
               ? qEnvironmentVariableIntValue("ZORVANE_WL_OUTPUTS")
               : 1;
}

QSize DesktopSession::devicePixels()
{
    // Outputs sit side by side, so only the width multiplies. For example, 1920x1080 at scale 1.5
    // with 2 outputs gives 2880x1620 per output and 5760x1620 in all.
    const QSize output = outputSize() * scale();
    return QSize(output.width() * outputCount(), output.height());
}

QImage DesktopSession::positionPattern(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, ((x >> 8) * 40 + (y >> 8) * 90 + x * 7) & 0xff);
    }
    return image;
}

QString DesktopSession::run(const QString& program, const QStringList& args, int* exitCode,
                            int timeoutMs, QString* errors)
{
    QProcess p;
    // Keeps error output out of the returned standard output.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    // On timeout the process is stopped, the exit code becomes -1 and the output is empty; errors
    // is left untouched.
    if (!p.waitForFinished(timeoutMs)) {
        TestEnv::stopProcess(p);
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    const QByteArray err = p.readAllStandardError();
    if (errors)
        *errors = QString::fromUtf8(err);
    if (!err.isEmpty())
        qWarning("%s: %s", qPrintable(program), err.constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Images of different sizes give an empty rectangle. Only even coordinates are sampled, and each
// difference adds a 2x2 block to the bounding box. A pixel is skipped only when it lies in both
// the last 64 columns and the last 64 rows, where the pointer waits. For example, a lone change at
// (100, 50) gives QRect(100, 50, 2, 2).
QRect DesktopSession::changedArea(const QImage& before, const QImage& now)
{
    QRect changed;
    if (before.size() != now.size())
        return changed;
    for (int y = 0; y < now.height(); y += 2) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        for (int x = 0; x < now.width(); x += 2)
            if (a[x] != b[x] && (x < now.width() - 64 || y < now.height() - 64))
                changed |= QRect(x, y, 2, 2);
    }
    return changed;
}

QImage DesktopSession::captureFullFromCommandLine()
{
    const QString file = QDir(TestEnv::root()).filePath(QStringLiteral("full.png"));
    // Removing the old file first means a run that exits 0 without writing yields a null image
    // rather than an earlier picture.
    QFile::remove(file);
    int code = -1;
    QElapsedTimer clock;
    clock.start();
    run(TestEnv::binDir() + QStringLiteral("/zorvane"),
        {QStringLiteral("capture"), QStringLiteral("full"), QStringLiteral("--path"), file}, &code,
        60000);
    qInfo() << "full-screen capture took" << clock.elapsed() << "ms";
    // A timeout also leaves the code at -1, so it returns null as well.
    if (code != 0) {
        qWarning("zorvane capture full ended with %d", code);
        return {};
    }
    // Converted to RGB32 so pixel comparisons with the pattern use the same format.
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

QString DesktopSession::describeDifference(const QImage& expected, const QImage& now)
{
    if (expected.size() != now.size())
        return QStringLiteral("%1x%2 instead of %3x%4")
            .arg(now.width())
            .arg(now.height())
            .arg(expected.width())
            .arg(expected.height());
    // When only the pointer's corner or odd coordinates differ, the rectangle is empty and reads
    // "differs in 0x0 at 0,0".
    const QRect r = changedArea(expected, now);
    return QStringLiteral("differs in %1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}
