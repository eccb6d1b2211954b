// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11windowblitter.h"

#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

namespace {

// Every xcb reply is allocated with malloc, so std::free is its deleter.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Searches every screen's depths for the visual with this id; null when none lists it.
const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id)
{
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == id)
                    return v.data;
    return nullptr;
}

// The bits per pixel the server stores pixels of this depth in, from the setup's pixmap formats; 0
// when no format names the depth, which open then refuses.
int bitsPerPixel(const xcb_setup_t* setup, int depth)
{
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            return f.data->bits_per_pixel;
    return 0;
}

} // namespace

std::unique_ptr<X11WindowBlitter> X11WindowBlitter::open(xcb_connection_t* c, xcb_window_t window,
                                                         int width)
{
    if (!c || !window || width <= 0)
        return nullptr;
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
        &std::free);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!attributes || !geometry)
        return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(c);
    // The visual comes from the attributes and the depth from the geometry; both are needed for
    // the layout check below.
    const xcb_visualtype_t* visual = findVisual(setup, attributes->visual);
    const int depth = geometry->depth;
    // RGB32's memory layout, 0xAARRGGBB little-endian, is what the server
    // reads as a pixel of such a window.
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0x00ff00 || visual->blue_mask != 0x0000ff ||
        (depth != 24 && depth != 32) || bitsPerPixel(setup, depth) != 32 ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return nullptr;
    // The constructor is private, so the blitter is built with new rather than make_unique.
    std::unique_ptr<X11WindowBlitter> blitter(new X11WindowBlitter(c, window, width, depth));
    if (!blitter->attachShared())
        blitter->plainBuffer = QImage(width, bandRows, QImage::Format_RGB32);
    return blitter;
}

X11WindowBlitter::X11WindowBlitter(xcb_connection_t* c, xcb_window_t window, int width, int depth)
    : connection(c), window(window), width(width), depth(depth)
{
    gc = xcb_generate_id(c);
    const uint32_t noExposures[] = {0};
    // Graphics exposures are off, so the puts through this GC cause no GraphicsExpose or NoExpose
    // events.
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, noExposures);
}

X11WindowBlitter::~X11WindowBlitter()
{
    // Each slot's round trip is waited for first, so the server has finished reading the segment
    // before it is detached and unmapped.
    for (int slot = 0; slot < slotCount; ++slot)
        waitForSlot(slot);
    if (segment)
        xcb_shm_detach(connection, segment);
    xcb_free_gc(connection, gc);
    xcb_flush(connection);
    if (sharedPixels)
        shmdt(sharedPixels);
}

bool X11WindowBlitter::attachShared()
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return false;
    // One band per slot, lines of the full width: a width of 1000 gives 4000 bytes a line and
    // 16000 bytes per band row across the four slots.
    const size_t bytes = size_t(width) * 4 * bandRows * slotCount;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    // The checked attach is waited for at once, so a failure is known here and the segment is
    // never used.
    const uint32_t seg = xcb_generate_id(connection);
    // An error here (e.g. a server on another machine) means plain requests.
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_shm_attach_checked(connection, seg, id, 0));
    // Gone once both sides have let go of it.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        // On failure our own mapping is dropped; the segment, already marked for removal, then
        // goes away.
        shmdt(address);
        return false;
    }
    segment = seg;
    sharedPixels = static_cast<uchar*>(address);
    return true;
}

void X11WindowBlitter::waitForSlot(int slot)
{
    // A zero sequence means nothing was put from this slot since it was last waited for.
    if (!pending[slot])
        return;
    // The server handles requests in order, so the reply to this GetInputFocus arrives only after
    // the PutImages sent before it; the reply itself is discarded.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus_cookie_t{pending[slot]},
                                        nullptr));
    pending[slot] = 0;
}

QImage X11WindowBlitter::band(const QSize& wanted)
{
    // Never more than the memory holds (a window grown wider, say).
    const QSize size = wanted.boundedTo(QSize(width, bandRows));
    if (!sharedPixels) // lines as long as the band: a request carries them all
        return QImage(plainBuffer.bits(), size.width(), size.height(), size.width() * 4,
                      QImage::Format_RGB32);
    // Slots lie one below another in the segment, each bandRows lines of width pixels; slot 2 of a
    // 1000-pixel-wide blitter starts 2 × bandRows × 4000 bytes in.
    const int bytesPerLine = width * 4;
    // The server may still be reading what this slot held last time.
    waitForSlot(current);
    return QImage(sharedPixels + size_t(current) * bandRows * bytesPerLine, size.width(),
                  size.height(), bytesPerLine, QImage::Format_RGB32);
}

void X11WindowBlitter::put(const QImage& band, const QPoint& at, const QVector<QRect>& parts)
{
    if (sharedPixels) {
        for (const QRect& part : parts) {
            // Parts are clipped to the band so that no copy reaches past the slot.
            const QRect r = part.intersected(band.rect());
            if (r.isEmpty())
                continue;
            // The server sees the segment as one image width wide and bandRows × slotCount tall;
            // the source row current × bandRows + r.y() picks the slot, so slot 1 with r.y() 5
            // reads row bandRows + 5.
            xcb_shm_put_image(
                connection, window, gc, uint16_t(width), uint16_t(bandRows * slotCount),
                uint16_t(r.x()), uint16_t(current * bandRows + r.y()), uint16_t(r.width()),
                uint16_t(r.height()), int16_t(at.x() + r.x()), int16_t(at.y() + r.y()),
                uint8_t(depth), XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
        }
        // Its reply comes once the server has handled the PutImages.
        pending[current] = xcb_get_input_focus(connection).sequence;
        // The next band() gets the following slot; it has to wait only when this one comes round
        // again before the server has read it.
        current = (current + 1) % slotCount;
        return;
    }
    // Plain requests carry the pixels: as many rows as one request holds.
    const uint32_t maxBytes = xcb_get_maximum_request_length(connection) * 4 - 64;
    for (const QRect& part : parts) {
        const QRect r = part.intersected(band.rect());
        if (r.isEmpty())
            continue;
        // A part narrower than the band is copied out to lie in one piece.
        const QImage pixels = r.width() == band.width() ? band : band.copy(r);
        // A part of the band's full width is read in place from row r.y(); a copied part starts at
        // row 0.
        const int top = r.width() == band.width() ? r.y() : 0;
        const int bytesPerLine = pixels.bytesPerLine();
        // At least one row per request, even when one line alone is longer than the limit.
        const int rowsPerRequest = qMax(1, int(maxBytes / uint32_t(bytesPerLine)));
        for (int y = 0; y < r.height(); y += rowsPerRequest) {
            const int rows = qMin(rowsPerRequest, r.height() - y);
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, uint16_t(r.width()),
                          uint16_t(rows), int16_t(at.x() + r.x()), int16_t(at.y() + r.y() + y), 0,
                          uint8_t(depth), uint32_t(rows * bytesPerLine),
                          pixels.constScanLine(top + y));
        }
    }
}

void X11WindowBlitter::flush()
{
    // The puts above only queue requests; they reach the server when this flushes the connection.
    xcb_flush(connection);
}
