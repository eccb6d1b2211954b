// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

class PortalScreenCast;
class QSocketNotifier;
class RecorderProcess;

// The frames of a rectangle of the desktop as the compositor sends them,
// where a program may not read the screen itself whenever it likes
// (Wayland): the desktop portal's screen cast of the screen that shows the
// rectangle (asked once; its restore token is kept in the settings, as the
// recorder keeps it), cut to the rectangle by gst-launch-1.0, which hands
// the raw frames over a pipe. A frame comes whenever the screen changed;
// each is handed on as it is read and not kept.
class ScreenCastFrames : public QObject {
    Q_OBJECT
public:
    explicit ScreenCastFrames(QObject* parent = nullptr);
    ~ScreenCastFrames() override;

    // The desktop offers screen casts and gst-launch-1.0 is there.
    static bool available();

    // The kinds of source the desktop offers the user (PortalScreenCast::
    // Source bits): a screen, cut to the rectangle, by default; a window's
    // stream is the window alone and is handed on whole.
    void setSources(uint kinds) { sources = kinds; }
    // area: desktop (logical) coordinates.
    void start(const QRect& area);
    // Ends the cast; no signal follows.
    void stop();

signals:
    // frame: QImage::Format_RGB32, the rectangle in device pixels.
    void frameArrived(const QImage& frame);
    // A sentence for the user; nothing follows.
    void failed(const QString& reason);

private:
    void castReady();
    void read();
    void readMessages();
    void processEnded();
    void closePipe();
    void fail(const QString& reason);

    PortalScreenCast* cast;
    RecorderProcess* process;
    QSocketNotifier* notifier = nullptr;
    int pipeRead = -1;
    uint sources = 1;
    QRect area;
    // The frames' size, as the pipeline negotiated it; empty until then.
    QSize size;
    QByteArray pending;
    // The last line gst-launch wrote on its error output.
    QByteArray lastError;
    bool running = false;
};
