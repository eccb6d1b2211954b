// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11screensource.h"

#include <QX11Info>
#include <cstdlib>
#include <memory>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/xcb.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace {

bool rootIsTrueColour32(Display* display)
{
    const int screen = DefaultScreen(display);
    const Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    return (depth == 24 || depth == 32) && visual->red_mask == 0xff0000 &&
           visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff;
}

} // namespace

QImage X11ScreenSource::grab(const QRect& desktopRect)
{
    Display* display = QX11Info::display();
    if (!display || desktopRect.isEmpty() || !rootIsTrueColour32(display) ||
        ImageByteOrder(display) != LSBFirst)
        return {};
    if (!sharedChecked) {
        sharedAvailable = XShmQueryExtension(display);
        sharedChecked = true;
    }
    if (sharedAvailable) {
        QImage image = grabShared(desktopRect);
        if (!image.isNull())
            return image;
    }
    return grabPlain(desktopRect);
}

QImage X11ScreenSource::grabShared(const QRect& rect)
{
    Display* display = QX11Info::display();
    const int screen = DefaultScreen(display);
    XShmSegmentInfo segment{};
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                        ZPixmap, nullptr, &segment, rect.width(), rect.height());
    if (!image)
        return {};
    const int bytesPerLine = image->bytes_per_line;
    const bool usable = image->bits_per_pixel == 32;
    image->data = nullptr;
    XDestroyImage(image);
    if (!usable)
        return {};

    // Owner-only: the segment holds the whole screen's contents.
    segment.shmid = shmget(IPC_PRIVATE, size_t(bytesPerLine) * rect.height(), IPC_CREAT | 0600);
    if (segment.shmid < 0)
        return {};
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        return {};
    }
#ifdef MADV_POPULATE_WRITE
    // Map the whole segment in one go rather than page by page as the
    // server fills it and we paint it (a desktop is thousands of pages).
    madvise(segment.shmaddr, size_t(bytesPerLine) * rect.height(), MADV_POPULATE_WRITE);
#endif
    image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                            ZPixmap, segment.shmaddr, &segment, rect.width(), rect.height());
    bool ok = false;
    if (image) {
        XShmAttach(display, &segment);
        ok = XShmGetImage(display, QX11Info::appRootWindow(), image, rect.x(), rect.y(), AllPlanes);
        XShmDetach(display, &segment);
        XSync(display, False);
        image->data = nullptr;
        XDestroyImage(image);
    }
    // Gone once the last attachment (ours, kept by the image below) ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!ok) {
        shmdt(segment.shmaddr);
        sharedAvailable = false; // e.g. a server on another machine
        return {};
    }
    // The pixels stay where the server put them: the image owns the
    // segment and lets go of it when the last copy of it is gone.
    return QImage(
        reinterpret_cast<uchar*>(segment.shmaddr), rect.width(), rect.height(), bytesPerLine,
        QImage::Format_RGB32, [](void* address) { shmdt(address); }, segment.shmaddr);
}

QImage X11ScreenSource::grabPlain(const QRect& rect)
{
    xcb_connection_t* c = QX11Info::connection();
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, QX11Info::appRootWindow(),
                                          qint16(rect.x()), qint16(rect.y()), quint16(rect.width()),
                                          quint16(rect.height()), ~0u),
                            nullptr),
        &std::free);
    if (!reply)
        return {};
    const int length = xcb_get_image_data_length(reply.get());
    const int bytesPerLine = rect.width() * 4;
    if (length < bytesPerLine * rect.height())
        return {};
    // The image keeps the reply's buffer (32 bits per pixel, 0x00RRGGBB).
    uchar* pixels = xcb_get_image_data(reply.get());
    return QImage(
        pixels, rect.width(), rect.height(), bytesPerLine, QImage::Format_RGB32,
        [](void* buffer) { std::free(buffer); }, reply.release());
}
