// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kwinscreensource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

const QString service = QStringLiteral("org.kde.KWin");

// The bounding rectangle of all screens, read from the primary screen; an empty rectangle when
// there is no screen.
QRect desktop()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->virtualGeometry() : QRect();
}

// Everything written to fd until its last writer closes it.
QByteArray readAll(int fd)
{
    QByteArray data;
    char chunk[1 << 16];
    // Blocks until end of file, which comes only once every write end of the pipe is closed; EINTR
    // retries, while any other error stops with the bytes read so far.
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0)
            data.append(chunk, int(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fd);
    return data;
}

// The answer and the pixels come apart: the answer on the bus, the pixels
// through the pipe from one of KWin's threads. Both are needed.
struct Pending {
    // answered and read each mark one half as done; finish does nothing until both are true.
    bool answered = false;
    bool read = false;
    // Set when the bus call returned an error, so any pixels that did arrive are ignored.
    bool failed = false;
    QVariantMap answer;
    QByteArray pixels;
};

} // namespace

bool KWinScreenSource::available()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // True only when the session bus is up and KWin's name is registered on it; the question is
    // asked synchronously.
    return bus.isConnected() && bus.interface()->isServiceRegistered(service).value();
}

QImage KWinScreenSource::picture(const QVariantMap& answer, const QByteArray& pixels)
{
    // Only an answer of type "raw" describes pixels in the layout read below; any other type gives
    // a null image.
    if (answer.value(QStringLiteral("type")).toString() != QLatin1String("raw"))
        return {};
    const int width = answer.value(QStringLiteral("width")).toInt();
    const int height = answer.value(QStringLiteral("height")).toInt();
    const int stride = answer.value(QStringLiteral("stride")).toInt();
    // format is taken as a QImage::Format number, so a value outside the enum is refused before an
    // image is built from it.
    const int format = answer.value(QStringLiteral("format")).toInt();
    if (width <= 0 || height <= 0 || format <= QImage::Format_Invalid ||
        format >= QImage::NImageFormats)
        return {};
    QImage image(width, height, QImage::Format(format));
    // The last row needs only bytesPerLine bytes, not a whole stride: width 4 in a 32-bit format
    // (16 bytes a row), stride 20 and height 3 need 20 * 2 + 16 = 56 bytes.
    if (image.isNull() || stride < image.bytesPerLine() ||
        pixels.size() < qint64(stride) * (height - 1) + image.bytesPerLine())
        return {};
    // Rows are copied one by one because KWin's stride may be longer than the image's own line.
    for (int y = 0; y < height; ++y)
        memcpy(image.scanLine(y), pixels.constData() + qint64(stride) * y,
               size_t(image.bytesPerLine()));
    return image;
}

void KWinScreenSource::grabAsync(const QRect& desktopRect, QObject* context, const Done& done)
{
    int fds[2];
    // Once refused is set, or when no pipe can be made, the grab goes straight to the portal.
    if (refused || ::pipe2(fds, O_CLOEXEC) != 0)
        return PortalScreenSource::grabAsync(desktopRect, context, done);
    // alive turns null if context is destroyed during the grab; done is then never called.
    const QPointer<QObject> alive(context);
    auto pending = std::make_shared<Pending>();
    // Either side may come last; it hands the picture over, or asks the
    // portal when KWin gave none.
    const auto finish = [this, pending, alive, desktopRect, done] {
        if (!pending->answered || !pending->read)
            return;
        // The pixel buffer is dropped as soon as it is decoded, whichever way the grab goes on.
        QImage taken = pending->failed ? QImage() : picture(pending->answer, pending->pixels);
        pending->pixels.clear();
        if (!alive)
            return;
        // A null picture, from a bus error or an unreadable answer, sets refused for every later
        // grab on this object and hands this one to the portal.
        if (taken.isNull()) {
            refused = true;
            return PortalScreenSource::grabAsync(desktopRect, alive, done);
        }
        done(cut(std::move(taken), desktopRect, desktop()), QString());
    };
    const int readEnd = fds[0];
    // The blocking read runs on its own thread; its result is stored in pending before finished is
    // emitted.
    QThread* reader = QThread::create([pending, readEnd] { pending->pixels = readAll(readEnd); });
    // reader lives in the thread that created it, so this slot and the bus slot both run there,
    // and the flags in pending are touched by one thread only.
    QObject::connect(reader, &QThread::finished, reader, [pending, finish, reader] {
        reader->deleteLater();
        pending->read = true;
        finish();
    });
    reader->start();

    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                                       QStringLiteral("org.kde.KWin.ScreenShot2"),
                                                       QStringLiteral("CaptureWorkspace"));
    // As the portal takes it: every screen at its own pixels, the cursor in.
    const QVariantMap options{{QStringLiteral("native-resolution"), true},
                              {QStringLiteral("include-cursor"), true}};
    call << options << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
    // The message holds its own copy; KWin's is the pipe's last writer.
    ::close(fds[1]);
    // The watcher has no parent: it deletes itself once the reply has come.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [pending, finish](QDBusPendingCallWatcher* w) {
                         const QDBusPendingReply<QVariantMap> reply = *w;
                         w->deleteLater();
                         // The answer is marked done even on an error, so that finish can decide
                         // once the reader has reached end of file as well.
                         pending->answered = true;
                         pending->failed = reply.isError();
                         if (reply.isError())
                             qInfo("KWin gave no screenshot (%s): the portal takes it",
                                   qPrintable(reply.error().name()));
                         else
                             pending->answer = reply.value();
                         finish();
                     });
}
