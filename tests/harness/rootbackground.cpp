// SPDX-License-Identifier: GPL-3.0-or-later
#include "rootbackground.h"

#include <QImage>
#include <QX11Info>
#include <cstdlib>
#include <xcb/xcb.h>

namespace TestEnv {

void setRootBackground(const QImage& source)
{
    // A depth-24 pixmap with 32-bit pixels from Format_RGB32 matches the layout that put_image is
    // told to expect.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    xcb_connection_t* c = QX11Info::connection();
    const xcb_window_t root = QX11Info::appRootWindow();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, pixmap, root, image.width(), image.height());
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // Stay below the core request size limit.
    const int rowsPerRequest = qMax(1, 60000 / image.width());
    for (int y = 0; y < image.height(); y += rowsPerRequest) {
        const int rows = qMin(rowsPerRequest, image.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, image.width(), rows, 0, y, 0, 24,
                      rows * image.bytesPerLine(), image.constScanLine(y));
    }
    const quint32 values[] = {pixmap};
    xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXMAP, values);
    xcb_clear_area(c, 0, root, 0, 0, 0, 0);
    xcb_free_gc(c, gc);
    // The background stays in place after the pixmap id is freed; freeing it only drops the
    // client's handle.
    xcb_free_pixmap(c, pixmap);
    // A round trip: the reply comes only after every earlier request has been handled, so the
    // background is set on return; the reply itself is freed unread.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace TestEnv
