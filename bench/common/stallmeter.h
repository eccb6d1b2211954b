// SPDX-License-Identifier: GPL-3.0-or-later
// Records the longest gap between the GUI thread's 5 ms timer ticks: how long
// the event loop was unable to answer (a tray click, a repaint) while work ran.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

class StallMeter
{
public:
    StallMeter()
    {
        tick.setInterval(5);
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [this] { mark(); });
    }

    void start()
    {
        longest = 0;
        ticks = 0;
        sinceTick.start();
        tick.start();
    }

    // Ends the measurement; the time since the last tick counts too, so work
    // that blocks right up to stop() is not missed.
    void stop()
    {
        mark();
        tick.stop();
    }

    double longestMs() const { return double(longest) / 1e6; }
    int tickCount() const { return ticks; }

private:
    void mark()
    {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
        ++ticks;
    }

    QTimer tick;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    int ticks = 0;
};
