// SPDX-License-Identifier: GPL-3.0-or-later
#include "xtestutil.h"

#include "rootbackground.h"

#include "testenv.h"

#include <QProcess>
#include <QX11Info>
#include <cstdlib>
#include <memory>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace XTestUtil {

QImage pattern(const QSize& size)
{
    // Each channel mixes x and y in its own way, masked to 8 bits: pixel (1,0) is (3, 1, 7) and
    // pixel (0,1) is (1, 5, 7), so a one-pixel shift in either direction changes the colour.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 3 + y) & 255, (x + y * 5) & 255, ((x ^ y) * 7) & 255);
    }
    return image;
}

void setRootBackground(const QImage& source)
{
    TestEnv::setRootBackground(source);
}

bool xdotool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

QString clipboardThroughXclip(const QString& target)
{
    return QString::fromUtf8(TestEnv::clipboardData(target));
}

quint16 pointerModifierState()
{
    xcb_connection_t* c = QX11Info::connection();
    // XCB replies are malloc'd, so std::free releases this one; a failed request yields a null
    // reply, and the function then returns 0.
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, QX11Info::appRootWindow()), nullptr),
        &std::free);
    return reply ? reply->mask : 0;
}

CursorImage currentCursor()
{
    CursorImage result;
    XFixesCursorImage* cursor = XFixesGetCursorImage(QX11Info::display());
    // Without XFixes data the result stays default-constructed, with a null image.
    if (!cursor)
        return result;
    QImage image(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
    // XFixes hands each ARGB pixel in an unsigned long, which may be wider than 32 bits, so the
    // pixels are narrowed one at a time instead of copied as a block.
    for (int i = 0; i < cursor->width * cursor->height; ++i)
        reinterpret_cast<quint32*>(image.bits())[i] = quint32(cursor->pixels[i]);
    result.image = image;
    result.hotspot = QPoint(cursor->xhot, cursor->yhot);
    result.position = QPoint(cursor->x, cursor->y);
    // The image already holds its own copy of the pixels, so the XFixes buffer can be released
    // here.
    XFree(cursor);
    return result;
}

xcb_keycode_t keycode(quint32 keysym)
{
    // Asked afresh each time (Xlib's cached map misses a layout switch).
    xcb_connection_t* c = QX11Info::connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    // The mapping is asked for over the whole keycode range, from min_keycode to max_keycode
    // inclusive.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    if (!map)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int perCode = map->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    // Columns are the outer loop, so a keysym found unshifted on any keycode wins over a match in
    // a shifted column; 0 means no match or a failed request.
    for (int column = 0; column < perCode && !found; ++column) {
        for (int i = 0; i < count && !found; ++i) {
            if (syms[i * perCode + column] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i);
        }
    }
    free(map);
    return found;
}

bool near(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QColor dimmed(QColor c)
{
    // (100, 100, 100) at alpha 100 over c.
    auto blend = [](int v) { return (v * 155 + 100 * 100) / 255; };
    return QColor(blend(c.red()), blend(c.green()), blend(c.blue()));
}

OtherClient::OtherClient()
{
    int screen = 0;
    // A null display name makes XCB use the DISPLAY environment variable; the screen index it
    // returns picks the root window below.
    connection = xcb_connect(nullptr, &screen);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    root = it.data->root;
}

OtherClient::~OtherClient()
{
    xcb_disconnect(connection);
}

bool OtherClient::grabKey(xcb_keycode_t key, quint16 modifiers)
{
    // The checked request is waited on, so a grab already held by another client comes back here
    // as an error.
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 1, root, modifiers, key, XCB_GRAB_MODE_ASYNC,
                                         XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
}

} // namespace XTestUtil
