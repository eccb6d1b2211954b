// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/soundmeter.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtMath>

namespace {

// Mono 16-bit samples at 8 kHz: 16 kB a second, read in 50 ms pieces.
const QStringList listenFormat{QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                               QStringLiteral("--rate=8000"), QStringLiteral("--channels=1"),
                               QStringLiteral("--latency-msec=50"),
                               QStringLiteral("--client-name=Zorvane"),
                               QStringLiteral("--stream-name=Level meter")};

} // namespace

SoundMeter::SoundMeter(QWidget* parent) : QWidget(parent), timer(new QTimer(this))
{
    // Each 50 ms tick folds the peak read since the last tick into the shown level.
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, &SoundMeter::update50ms);
    // Fixed at sizeHint, 48 by 10 pixels.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

SoundMeter::~SoundMeter()
{
    stop();
}

QSize SoundMeter::sizeHint() const
{
    return {48, 10};
}

void SoundMeter::start(const QStringList& sources)
{
    // Listeners of earlier sources are killed before new ones start.
    stop();
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    // Without parec nothing listens and the timer stays off: the bar stays empty.
    if (parec.isEmpty())
        return;
    // One parec per source, all feeding the one shared peak, so the meter shows the loudest
    // source.
    for (const QString& source : sources) {
        auto listener = std::make_unique<QProcess>();
        QProcess* p = listener.get();
        listener->setProcessChannelMode(QProcess::SeparateChannels);
        listener->setStandardErrorFile(QProcess::nullDevice());
        // The raw pointer stays valid while listeners owns the process; stop() disconnects before
        // killing it.
        connect(p, &QProcess::readyReadStandardOutput, this, [this, p] { readLevels(p); });
        listener->start(parec, listenFormat + QStringList{QStringLiteral("--device=") + source});
        listeners.push_back(std::move(listener));
    }
    timer->start();
}

void SoundMeter::stop()
{
    timer->stop();
    for (auto& listener : listeners) {
        // Disconnected first, so no late output raises peak after the reset below.
        listener->disconnect(this);
        listener->kill();
        listener->waitForFinished(2000);
    }
    listeners.clear();
    peak = 0;
    shown = 0;
    update();
}

void SoundMeter::setMuted(bool mute)
{
    muted = mute;
    // Applies the mute at once rather than on the next tick; this also clears peak.
    update50ms();
}

void SoundMeter::readLevels(QProcess* listener)
{
    const QByteArray data = listener->readAllStandardOutput();
    const auto* samples = reinterpret_cast<const qint16*>(data.constData());
    int loudest = 0;
    // Only whole samples are counted: data.size() / 2 of them.
    for (int i = 0; i < data.size() / 2; ++i)
        loudest = qMax(loudest, qAbs(int(samples[i])));
    // Scaled to 0..1, as 16384 gives 0.5; peak keeps the highest value until the next tick.
    peak = qMax(peak, loudest / 32768.0);
}

void SoundMeter::update50ms()
{
    // Up at once, down by a third every 50 ms.
    const double next = muted ? 0 : qMax(peak, shown * 2 / 3);
    peak = 0;
    // The 1 on both sides is there because qFuzzyCompare does not work against zero.
    if (qFuzzyCompare(next + 1, shown + 1))
        return;
    // Below 0.001 (-60 dB, the bottom of the scale) it snaps to 0, so the decay ends and stops
    // emitting.
    shown = next < 0.001 ? 0 : next;
    update();
    emit levelChanged(shown);
}

void SoundMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // One pixel less, so drawRect's outline stays inside the widget.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QColor(0x8c, 0x8c, 0x8c));
    painter.setBrush(QColor(0x21, 0x21, 0x21));
    painter.drawRect(box);
    if (muted) {
        // A muted recording: a red line through the empty bar.
        painter.setPen(QColor(0xF6, 0x2B, 0x2B));
        painter.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
        return;
    }
    // The level on a decibel scale from -60 dB: speech shows, not only
    // shouting.
    const double db = shown > 0 ? 20 * std::log10(shown) : -60;
    // Clamped: 0 dB fills the bar, -60 dB or less leaves it empty; shown 0.1 gives -20 dB and 2/3
    // filled, 31 of 46 inner pixels at 48 wide.
    const double filled = qBound(0.0, (db + 60) / 60, 1.0);
    const QRect inner = box.adjusted(1, 1, 0, 0);
    const int width = qRound(inner.width() * filled);
    // The gradient spans the whole inner width, so a bar turns yellow only past three quarters and
    // red near the top.
    QLinearGradient gradient(inner.topLeft(), inner.topRight());
    gradient.setColorAt(0, QColor(0x7D, 0xBF, 0x5E));
    gradient.setColorAt(0.75, QColor(0xE1, 0xC1, 0x25));
    gradient.setColorAt(1, QColor(0xF6, 0x2B, 0x2B));
    painter.fillRect(QRect(inner.topLeft(), QSize(width, inner.height())), gradient);
}
