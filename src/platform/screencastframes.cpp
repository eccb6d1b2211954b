// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screencastframes.h"

#include "platform/gstcommand.h"
#include "platform/portalscreencast.h"
#include "platform/recorderprocess.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Watches a desktop rectangle through a portal screen cast: start() asks PortalScreenCast for a
// stream, castReady() starts gst-launch-1.0 on the PipeWire remote with a pipe for the frames,
// readMessages() learns the frame size from its standard output and read() cuts the bytes in the
// pipe into RGB32 frames of that size. running gates every handler, so nothing is emitted after
// stop(). fail() stops everything first and emits failed() only once per start. text() translates
// a sentence in the ScreenCastFrames context.
QString text(const char* sentence)
{
    return QCoreApplication::translate("ScreenCastFrames", sentence);
}

} // namespace

ScreenCastFrames::ScreenCastFrames(QObject* parent)
    : QObject(parent), cast(new PortalScreenCast(this)), process(new RecorderProcess(this))
{
    // The frames must show the page alone: a pointer resting over it
    // would sit in the same rows of every frame.
    cast->setCursorShown(false);
    connect(cast, &PortalScreenCast::ready, this, &ScreenCastFrames::castReady);
    connect(cast, &PortalScreenCast::failed, this, &ScreenCastFrames::fail);
    connect(process, &QProcess::readyReadStandardOutput, this, &ScreenCastFrames::readMessages);
    connect(process, &QProcess::readyReadStandardError, this, [this] {
        // Only the last non-empty line of each piece of error output is kept, for the sentence
        // processEnded() gives.
        const QList<QByteArray> lines = process->readAllStandardError().trimmed().split('\n');
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lastError = lines.last().trimmed();
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &ScreenCastFrames::processEnded);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is reported here; a process that ends reaches processEnded() through
        // finished().
        if (error == QProcess::FailedToStart)
            fail(text("gst-launch-1.0 could not be started, so the screen cannot be watched."));
    });
}

ScreenCastFrames::~ScreenCastFrames()
{
    stop();
}

bool ScreenCastFrames::available()
{
    return PortalScreenCast::available() && !GstCommand::program().isEmpty();
}

void ScreenCastFrames::start(const QRect& wanted)
{
    stop();
    area = wanted;
    size = QSize();
    // running is set before the program check so that fail() reports a missing gst-launch-1.0
    // instead of ignoring it.
    running = true;
    lastError.clear();
    if (GstCommand::program().isEmpty())
        return fail(text("Can't find gst-launch-1.0, so the screen cannot be watched."));
    cast->start(sources, PortalScreenCast::keptToken(sources));
}

void ScreenCastFrames::castReady()
{
    // A cast that becomes ready after stop() is ignored.
    if (!running)
        return;
    const QString token = cast->restoreToken();
    // The kept token changes only when the portal hands a new one; otherwise the old one stays.
    if (!token.isEmpty())
        PortalScreenCast::keepToken(sources, token);
    const PortalScreenCast::Stream stream = cast->stream();
    QMargins crop;
    // Only a screen's stream is cropped to the area; a window's stream is handed on whole.
    if (stream.sourceType == PortalScreenCast::Monitor) {
        const QRect shown(stream.position, stream.size);
        if (!shown.intersects(area))
            return fail(text("The shared screen does not show the chosen region."));
        const QScreen* screen = QGuiApplication::screenAt(shown.center());
        // The crop is taken at the pixel ratio of the screen under the shared screen's center, or
        // 1 when no screen is found there.
        const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
        crop = GstCommand::crop(area, shown, scale);
    }
    int ends[2];
    // Both ends are close-on-exec so no other child inherits them; RecorderProcess clears the flag
    // only for the descriptors in inherited.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return fail(text("The screen cast ended."));
    pipeRead = ends[0];
    ::fcntl(pipeRead, F_SETFL, ::fcntl(pipeRead, F_GETFL) | O_NONBLOCK);
    notifier = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ScreenCastFrames::read);
    const int fd = cast->pipeWireFd();
    // gst-launch gets the PipeWire remote to read the screen from and the write end of the pipe to
    // write frames to.
    process->inherited = {fd, ends[1]};
    process->start(GstCommand::program(),
                   GstCommand::frameArguments(fd, stream.node, crop, ends[1]));
    // The child has its own end now: the pipe ends when it does.
    ::close(ends[1]);
}

void ScreenCastFrames::readMessages()
{
    // The sink's caps name the frames' size; a window's stream may change
    // it when the window is resized.
    static const QRegularExpression sinkCaps(
        QStringLiteral("frames\\.GstPad:sink: caps = video/x-raw.*width=\\(int\\)(\\d+), "
                       "height=\\(int\\)(\\d+)"));
    while (process->canReadLine()) {
        const QString line = QString::fromLocal8Bit(process->readLine());
        const QRegularExpressionMatch found = sinkCaps.match(line);
        if (found.hasMatch())
            size = QSize(found.captured(1).toInt(), found.captured(2).toInt());
    }
    // Frames that came before their size was read wait in the pipe.
    if (notifier)
        notifier->setEnabled(!size.isEmpty());
    // Reading at once picks up frames that waited in the pipe while the size was unknown.
    if (!size.isEmpty())
        read();
}

void ScreenCastFrames::read()
{
    if (pipeRead < 0)
        return;
    if (size.isEmpty()) {
        notifier->setEnabled(false);
        return;
    }
    // Four bytes per pixel: a 640×480 frame, for example, is 1228800 bytes, which takes many 64
    // KiB chunks.
    const int bytes = size.width() * size.height() * 4;
    char chunk[65536];
    // Reads until the pipe is empty (an error other than EINTR) or closed, gathering the bytes in
    // pending.
    for (;;) {
        const ssize_t got = ::read(pipeRead, chunk, sizeof chunk);
        if (got > 0) {
            pending.append(chunk, int(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            // The other end is closed: gst-launch is gone, as its process
            // reports.
            notifier->setEnabled(false);
        break;
    }
    int used = 0;
    while (running && pending.size() - used >= bytes) {
        // The image wraps the bytes in pending without copying them, so copy() gives the receiver
        // a frame of its own.
        const QImage frame(reinterpret_cast<const uchar*>(pending.constData() + used), size.width(),
                           size.height(), size.width() * 4, QImage::Format_RGB32);
        used += bytes;
        // The receiver may stop the cast: the bytes are not touched after.
        emit frameArrived(frame.copy());
    }
    // A receiver that called stop() has already cleared pending, so the offset no longer applies
    // and nothing is removed.
    if (running)
        pending.remove(0, used);
}

void ScreenCastFrames::processEnded()
{
    // endQuietly() blocks the process's signals, so a stop() does not come through here.
    if (!running)
        return;
    fail(lastError.isEmpty()
             ? text("The screen cast ended.")
             : QCoreApplication::translate("ScreenCastFrames", "The screen cast ended: %1")
                   .arg(QString::fromLocal8Bit(lastError)));
}

void ScreenCastFrames::fail(const QString& reason)
{
    // The running check makes failed() come only once per start().
    if (!running)
        return;
    stop();
    emit failed(reason);
}

void ScreenCastFrames::closePipe()
{
    // Perhaps in the middle of its own signal.
    if (notifier) {
        notifier->setEnabled(false);
        // deleteLater, since this may run inside the notifier's own activated signal.
        notifier->deleteLater();
    }
    notifier = nullptr;
    if (pipeRead >= 0)
        ::close(pipeRead);
    pipeRead = -1;
}

void ScreenCastFrames::stop()
{
    // running is cleared first, so the handlers ignore any signal raised while the process, the
    // cast and the pipe are torn down.
    running = false;
    process->endQuietly();
    cast->close();
    closePipe();
    pending.clear();
}
