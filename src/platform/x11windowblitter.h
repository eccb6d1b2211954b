// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowblitter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <xcb/xcb.h>

// Bands go through a small shared memory segment of a few band-sized slotCount
// when the server offers MIT-SHM (each slot is reused once the server has
// read it, so painting and copying overlap), else through plain PutImage
// requests. Only windows in the 24/32-bit true-colour layout are served.
class X11WindowBlitter : public WindowBlitter {
public:
    // Null when the window's pixel layout is not the one served.
    static std::unique_ptr<X11WindowBlitter> open(xcb_connection_t* connection, xcb_window_t window,
                                                  int width);
    ~X11WindowBlitter() override;

    QImage band(const QSize& size) override;
    using WindowBlitter::put;
    void put(const QImage& band, const QPoint& at, const QVector<QRect>& parts) override;
    void flush() override;

private:
    static constexpr int slotCount = 4;

    X11WindowBlitter(xcb_connection_t* connection, xcb_window_t window, int width, int depth);
    bool attachShared();
    void waitForSlot(int slot);

    xcb_connection_t* connection;
    xcb_window_t window;
    int width;
    int depth;
    xcb_gcontext_t gc = 0;
    // Shared memory: the segment and, per slot, the round trip sent after
    // the slot's last PutImage (0: the slot is free).
    std::uint32_t segment = 0;
    uchar* sharedPixels = nullptr;
    int current = 0;
    std::array<unsigned int, slotCount> pending{};
    // Plain requests: one band of memory, reused at once.
    QImage plainBuffer;
};
