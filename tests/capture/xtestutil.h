// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <xcb/xcb.h>

// Helpers for the capture tests: what is on the X display and what the user
// does to it, from outside the code under test.
namespace XTestUtil {

// A picture in which neighbouring pixels differ, so a shifted or scaled grab
// shows up.
QImage pattern(const QSize& size);

// Makes image the root window's background (what an empty desktop shows).
void setRootBackground(const QImage& image);

// Runs xdotool with args and waits for it; false when it failed.
bool xdotool(const QStringList& args);

// Reads the clipboard through xclip while processing events (the owner is
// this process, which must answer the request).
QString clipboardThroughXclip(const QString& target = QStringLiteral("UTF8_STRING"));

// The pointer's modifier and lock state (X modifier mask).
quint16 pointerModifierState();

struct CursorImage {
    QImage image;
    QPoint hotspot;
    QPoint position;
};
// The current cursor straight from XFixes.
CursorImage currentCursor();

// Keycode of a keysym in the current keyboard mapping.
xcb_keycode_t keycode(quint32 keysym);

// Whether two colours match within tolerance per channel.
bool near(QColor a, QColor b, int tolerance = 2);

// The colour the overlay's darkening turns c into.
QColor dimmed(QColor c);

// A second X client, for holding grabs that the code under test must
// respect.
class OtherClient {
public:
    OtherClient();
    ~OtherClient();
    // Passive grab on the root window; false on BadAccess.
    bool grabKey(xcb_keycode_t key, quint16 modifiers);

private:
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

} // namespace XTestUtil
