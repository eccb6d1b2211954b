// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/capturedelay.h"

CaptureDelay::CaptureDelay(QObject* parent) : QObject(parent)
{
    finish.setSingleShot(true);
    finish.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1000);
    // The ticker stops before elapsed is emitted, so no tick comes after it.
    connect(&finish, &QTimer::timeout, this, [this] {
        ticker.stop();
        emit elapsed();
    });
    connect(&ticker, &QTimer::timeout, this, [this] { emit tick(secondsLeft()); });
}

void CaptureDelay::start(int ms)
{
    total = ms;
    clock.start();
    finish.start(ms);
    ticker.start();
    emit tick(secondsLeft());
}

void CaptureDelay::cancel()
{
    if (!isRunning())
        return;
    finish.stop();
    ticker.stop();
    emit cancelled();
}

int CaptureDelay::secondsLeft() const
{
    const qint64 left = qMax<qint64>(0, total - clock.elapsed());
    // Rounded up: 3000 ms set and 1200 elapsed leave 1800, and (1800 + 999) / 1000 gives 2; the
    // clamp above keeps an overrun at 0.
    return int((left + 999) / 1000);
}
