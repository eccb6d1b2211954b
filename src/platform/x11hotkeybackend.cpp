// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11hotkeybackend.h"

#include <QX11Info>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/XF86keysym.h>
#include <X11/keysymdef.h>

namespace {

// xcb replies are allocated with malloc and must be released with free; Reply ties that release to
// scope, so every return path frees them.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The modifier bits a hotkey may carry; lock bits are ignored on delivery.
constexpr quint16 hotkeyModifierMask =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// A lookup scans the table and takes the first match. Several Qt keys may share a keysym, for
// example Key_Colon and Key_Semicolon, so they grab the same physical key.
struct KeyEntry {
    int key;
    quint32 keysym;
};

// Same keys as the usual hotkey table: punctuation on the main block, the
// four arithmetic keys on the keypad.
constexpr KeyEntry keyTable[] = {
    {Qt::Key_Escape, XK_Escape},
    {Qt::Key_Tab, XK_Tab},
    {Qt::Key_Backtab, XK_Tab},
    {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Return, XK_Return},
    {Qt::Key_Enter, XK_KP_Enter},
    {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Delete, XK_Delete},
    {Qt::Key_Pause, XK_Pause},
    {Qt::Key_Print, XK_Print},
    {Qt::Key_Clear, XK_Clear},
    {Qt::Key_Home, XK_Home},
    {Qt::Key_End, XK_End},
    {Qt::Key_Left, XK_Left},
    {Qt::Key_Up, XK_Up},
    {Qt::Key_Right, XK_Right},
    {Qt::Key_Down, XK_Down},
    {Qt::Key_PageUp, XK_Prior},
    {Qt::Key_PageDown, XK_Next},
    {Qt::Key_Space, XK_space},
    {Qt::Key_Asterisk, XK_KP_Multiply},
    {Qt::Key_Plus, XK_KP_Add},
    {Qt::Key_Minus, XK_KP_Subtract},
    {Qt::Key_Slash, XK_KP_Divide},
    {Qt::Key_Comma, XK_comma},
    {Qt::Key_Period, XK_period},
    {Qt::Key_Colon, XK_semicolon},
    {Qt::Key_Semicolon, XK_semicolon},
    {Qt::Key_Equal, XK_equal},
    {Qt::Key_Question, XK_slash},
    {Qt::Key_QuoteDbl, XK_apostrophe},
    {Qt::Key_Apostrophe, XK_apostrophe},
    {Qt::Key_BracketLeft, XK_bracketleft},
    {Qt::Key_BraceLeft, XK_bracketleft},
    {Qt::Key_Backslash, XK_backslash},
    {Qt::Key_Bar, XK_backslash},
    {Qt::Key_BracketRight, XK_bracketright},
    {Qt::Key_BraceRight, XK_bracketright},
    {Qt::Key_QuoteLeft, XK_grave},
    {Qt::Key_AsciiTilde, XK_grave},
    {Qt::Key_VolumeDown, XF86XK_AudioLowerVolume},
    {Qt::Key_VolumeMute, XF86XK_AudioMute},
    {Qt::Key_VolumeUp, XF86XK_AudioRaiseVolume},
    {Qt::Key_MediaPlay, XF86XK_AudioPlay},
    {Qt::Key_MediaStop, XF86XK_AudioStop},
    {Qt::Key_MediaPrevious, XF86XK_AudioPrev},
    {Qt::Key_MediaNext, XF86XK_AudioNext},
};

xcb_connection_t* connection()
{
    return QX11Info::connection();
}
xcb_window_t rootWindow()
{
    return QX11Info::appRootWindow();
}

// The first keycode whose mapping holds keysym; 0 when none does.
xcb_keycode_t keycodeForKeysym(quint32 keysym)
{
    xcb_connection_t* c = connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Asks for the whole keycode range in one request; a range of 8 to 255 gives 248 codes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // Fetched anew on each call, so a layout change is seen by the next lookup.
    Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr));
    // A failed request or an empty mapping gives 0, which the callers treat as no key.
    if (!map || map->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perCode = map->keysyms_per_keycode;
    // Prefer the unshifted column so that a key reachable both ways gets its
    // own keycode.
    for (int column = 0; column < perCode; ++column) {
        for (int i = 0; i < count; ++i) {
            // The keysyms are stored by row, perCode entries per keycode. The outer column loop
            // scans column 0 of every code before it looks at column 1.
            if (syms[i * perCode + column] == keysym)
                return xcb_keycode_t(setup->min_keycode + i);
        }
    }
    return 0;
}

} // namespace

quint32 X11HotkeyBackend::keysymFor(int key)
{
    const int k = key;
    // Digit and letter key codes are ASCII values, which are also their Latin-1 keysyms; for
    // example Key_A, 0x41, is the keysym of 'A'.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return quint32(k); // Latin-1 keysyms share the codes
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return XK_F1 + quint32(k - Qt::Key_F1);
    for (const KeyEntry& e : keyTable) {
        if (e.key == k)
            return e.keysym;
    }
    // 0 means there is no keysym for this key, so nothing can be grabbed for it.
    return 0;
}

quint32 X11HotkeyBackend::nativeKeycode(int key)
{
    const quint32 keysym = keysymFor(key);
    // With no keysym, or no X connection, the result is 0.
    if (keysym == 0 || !connection())
        return 0;
    quint32 code = keycodeForKeysym(keysym);
    // Letters are listed by their lower-case keysym in the mapping.
    if (code == 0 && keysym >= 'A' && keysym <= 'Z')
        code = keycodeForKeysym(keysym - 'A' + 'a');
    // Stays 0 when neither the upper- nor the lower-case keysym is mapped.
    return code;
}

QList<quint32> X11HotkeyBackend::nativeKeycodes(int key)
{
    QList<quint32> codes;
    // A key without a keycode adds nothing here, so the list may stay empty.
    if (const quint32 code = nativeKeycode(key))
        codes.append(code);
    // Return and the keypad's Enter are one key to a hotkey: either fires it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Adds the other Enter key's code, but only if it differs, since one keycode may carry
        // both keysyms.
        const quint32 other = keycodeForKeysym(key == Qt::Key_Return ? XK_KP_Enter : XK_Return);
        if (other != 0 && !codes.contains(other))
            codes.append(other);
    }
    return codes;
}

int X11HotkeyBackend::plainKey(quint32 nativeKey)
{
    xcb_connection_t* c = connection();
    // 0 is not a key, and X keycodes are one byte, so both of these give 0.
    if (!c || nativeKey == 0 || nativeKey > 255)
        return 0;
    Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, xcb_keycode_t(nativeKey), 1), nullptr));
    if (!map || map->keysyms_per_keycode == 0)
        return 0;
    // The first column is the symbol without modifiers.
    const xcb_keysym_t sym = xcb_get_keyboard_mapping_keysyms(map.get())[0];
    // Only digits and letters are turned back into keys; every other symbol gives 0.
    if (sym >= '0' && sym <= '9')
        return Qt::Key_0 + int(sym - '0');
    if (sym >= 'a' && sym <= 'z')
        return Qt::Key_A + int(sym - 'a');
    // A layout whose first column is upper case still gives Key_A to Key_Z.
    if (sym >= 'A' && sym <= 'Z')
        return Qt::Key_A + int(sym - 'A');
    return 0;
}

// Alt is fixed to Mod1 and Meta to Mod4, not read from the server. This matches
// hotkeyModifierMask, so a delivered state compares equal to what was grabbed.
quint32 X11HotkeyBackend::nativeModifiers(Qt::KeyboardModifiers modifiers)
{
    quint32 native = 0;
    if (modifiers & Qt::ShiftModifier)
        native |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        native |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        native |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        native |= XCB_MOD_MASK_4;
    return native;
}

quint16 X11HotkeyBackend::numLockMask()
{
    // The Num Lock bit depends on the server's setup, so it is found by looking for Num Lock's
    // keycode in the modifier map.
    const xcb_keycode_t numLock = keycodeForKeysym(XK_Num_Lock);
    xcb_connection_t* c = connection();
    Reply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    // Without a Num Lock key or a modifier map, Mod2 is assumed.
    if (!map || numLock == 0)
        return XCB_MOD_MASK_2;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    // The rows are Shift, Lock, Control and Mod1 to Mod5 in bit order; a match in row 4 gives 1 <<
    // 4, which is Mod2.
    for (int mod = 0; mod < 8; ++mod) {
        for (int i = 0; i < perModifier; ++i) {
            if (codes[mod * perModifier + i] == numLock)
                return quint16(1u << mod);
        }
    }
    // A Num Lock key bound to no modifier also falls back to Mod2.
    return XCB_MOD_MASK_2;
}

QList<quint16> X11HotkeyBackend::lockVariants()
{
    const quint16 num = numLockMask();
    // X matches grab modifiers exactly, so each hotkey is grabbed four times: plain, with Caps
    // Lock, with Num Lock and with both. Otherwise it would not fire while a lock is on.
    return {0, XCB_MOD_MASK_LOCK, num, quint16(num | XCB_MOD_MASK_LOCK)};
}

bool X11HotkeyBackend::grab(quint32 nativeKey, quint32 nativeMods)
{
    xcb_connection_t* c = connection();
    // Keycode 0 is AnyKey: grabbing it would take the whole keyboard.
    if (!c || nativeKey == 0 || nativeKey > 255 || held.contains({nativeKey, nativeMods}))
        return false;
    const QList<quint16> variants = lockVariants();
    // All four requests are sent before any is checked, and the errors are then read in the same
    // order as the variants.
    QList<xcb_void_cookie_t> cookies;
    for (quint16 lock : variants) {
        // owner_events off: the press is reported on the root window even
        // when one of our own windows has the focus.
        cookies.append(xcb_grab_key_checked(c, 0, rootWindow(), quint16(nativeMods) | lock,
                                            xcb_keycode_t(nativeKey), XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC));
    }
    bool ok = true;
    QList<quint16> taken;
    for (int i = 0; i < cookies.size(); ++i) {
        Reply<xcb_generic_error_t> error(xcb_request_check(c, cookies.at(i)));
        if (error)
            ok = false; // BadAccess: another client holds this combination
        else
            taken.append(variants.at(i));
    }
    if (!ok) {
        // All or nothing: give back what was taken.
        for (quint16 lock : taken)
            xcb_ungrab_key(c, xcb_keycode_t(nativeKey), rootWindow(), quint16(nativeMods) | lock);
        // The ungrab requests are unchecked, so the flush makes sure they reach the server.
        xcb_flush(c);
    } else {
        // Keeps the exact variants grabbed, so ungrab releases these even if the Num Lock bit
        // changes later.
        held.insert({nativeKey, nativeMods}, variants);
    }
    return ok;
}

bool X11HotkeyBackend::ungrab(quint32 nativeKey, quint32 nativeMods)
{
    xcb_connection_t* c = connection();
    if (!c || nativeKey == 0 || nativeKey > 255)
        return false;
    const auto it = held.constFind({nativeKey, nativeMods});
    // For a pair not held, the variants are worked out anew and released anyway. The entry is
    // removed before the results are known.
    const QList<quint16> variants = it != held.constEnd() ? *it : lockVariants();
    held.remove({nativeKey, nativeMods});
    QList<xcb_void_cookie_t> cookies;
    for (quint16 lock : variants) {
        cookies.append(xcb_ungrab_key_checked(c, xcb_keycode_t(nativeKey), rootWindow(),
                                              quint16(nativeMods) | lock));
    }
    bool ok = true;
    for (const xcb_void_cookie_t& cookie : cookies) {
        Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
        // Any variant that fails makes the result false, though the entry is already gone.
        if (error)
            ok = false;
    }
    return ok;
}

bool X11HotkeyBackend::hotkeyPressed(const QByteArray& eventType, void* message, quint32* nativeKey,
                                     quint32* nativeMods)
{
    // Only xcb native events are looked at; every other event type is passed on with false.
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client; it is masked off, so such presses count
    // as well.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Only presses reported on the root window, where the grabs were made, are taken as hotkeys.
    if (press->event != rootWindow())
        return false;
    *nativeKey = press->detail;
    *nativeMods = press->state & hotkeyModifierMask;
    // The output values are written only when the result is true.
    return true;
}
