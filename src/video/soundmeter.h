// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QProcess;
class QTimer;

// A small bar that shows how loud the sound a recording reads is: the
// sound server's sources are listened to beside the recording (parec, from
// pulseaudio-utils like pactl, at a low rate), and the bar follows the
// loudest of them, falling back within a fraction of a second. Muted, it
// shows the silence that is recorded.
class SoundMeter : public QWidget {
    Q_OBJECT
public:
    explicit SoundMeter(QWidget* parent = nullptr);
    ~SoundMeter() override;

    // Listens to sources (the sound server's names) until stop().
    void start(const QStringList& sources);
    void stop();
    void setMuted(bool muted);

    // The level shown, 0 (silence) to 1 (full scale).
    double level() const { return shown; }
    QSize sizeHint() const override;

signals:
    void levelChanged(double level);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void readLevels(QProcess* listener);
    void update50ms();

    std::vector<std::unique_ptr<QProcess>> listeners;
    QTimer* timer;
    // The loudest sample read since the last update, 0 to 1.
    double peak = 0;
    double shown = 0;
    bool muted = false;
};
