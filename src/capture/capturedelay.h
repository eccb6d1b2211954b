// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Counts down to a delayed capture, telling the seconds left once a second.
class CaptureDelay : public QObject {
    Q_OBJECT
public:
    explicit CaptureDelay(QObject* parent = nullptr);

    void start(int ms);
    void cancel();
    bool isRunning() const { return finish.isActive(); }
    // Whole seconds left, rounded up.
    int secondsLeft() const;

signals:
    // Once at the start and then every second while it runs.
    void tick(int secondsLeft);
    void elapsed();
    void cancelled();

private:
    QTimer finish;
    QTimer ticker;
    QElapsedTimer clock;
    int total = 0;
};
