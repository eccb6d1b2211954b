// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QVector>
#include <QtMath>

#include <algorithm>

// What a recording's sound holds, as ffmpeg decodes it: its samples (mono,
// 16 bit) and the strength of a tone in them.
namespace SoundAnalysis {

// The first audio stream of path as mono samples at rate, from the start of
// the file's timeline (a sound that begins later than the picture starts
// with silence). Empty when there is no sound.
inline QVector<qint16> decode(const QString& path, int rate = 8000)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
             QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-af"),
             QStringLiteral("aresample=async=1:first_pts=0"), QStringLiteral("-ac"),
             QStringLiteral("1"), QStringLiteral("-ar"), QString::number(rate),
             QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QByteArray raw = p.readAllStandardOutput();
    QVector<qint16> samples(raw.size() / 2);
    memcpy(samples.data(), raw.constData(), size_t(samples.size()) * 2);
    return samples;
}

// The amplitude (full scale 32768) of the sine of frequency Hz in samples
// [from, from + count) at rate (Goertzel's filter).
inline double toneAmplitude(const QVector<qint16>& samples, int rate, double frequency,
                            int from = 0, int count = -1)
{
    if (count < 0 || from + count > samples.size())
        count = samples.size() - from;
    if (count <= 0)
        return 0;
    const double w = 2 * M_PI * frequency / rate;
    const double c = 2 * qCos(w);
    double s1 = 0, s2 = 0;
    for (int i = from; i < from + count; ++i) {
        const double s0 = samples[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2 * qSqrt(qMax(0.0, power)) / count;
}

// The middle one of the tone's amplitudes in quarter-second pieces from
// sample from on: a tone that a gap interrupts here and there (its phase
// jumps) still counts in full.
inline double medianToneAmplitude(const QVector<qint16>& samples, int rate, double frequency,
                                  int from = 0)
{
    QVector<double> levels;
    for (int at = from; at + rate / 4 <= samples.size(); at += rate / 4)
        levels << toneAmplitude(samples, rate, frequency, at, rate / 4);
    if (levels.isEmpty())
        return 0;
    std::sort(levels.begin(), levels.end());
    return levels.at(levels.size() / 2);
}

} // namespace SoundAnalysis
