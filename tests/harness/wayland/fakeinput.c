// SPDX-License-Identifier: GPL-3.0-or-later
// Sends keys and pointer input to a Wayland session as a person at the
// keyboard and mouse would: through KWin's fake-input protocol, or on sway
// (which offers no such thing) the pointer through a wlroots virtual
// pointer:
//
//   zorvane-fakeinput STEP...
//     move X Y         the pointer to the desktop point X,Y
//     down B | up B    press or release button B (evdev code, 272 = left)
//     wheel N          turn the wheel N notches (down when N > 0, up when < 0)
//     key K            press and release key K (evdev code)
//     keydown K | keyup K
//     wait MS          pause MS milliseconds
//
// Every step reaches the compositor before the next one is sent. Exits 1
// when the compositor offers neither, 2 on a bad step (keys on sway: send
// them with wtype there).
#include "fake-input-client-protocol.h"
#include "virtual-pointer-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input* fake;
static struct zwlr_virtual_pointer_manager_v1* pointers;
static struct zwlr_virtual_pointer_v1* pointer;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
        fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface,
                                version < 4 ? version : 4);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointers = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static void pause_ms(long ms)
{
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

// A virtual pointer's absolute motion is a share of the whole layout: the
// outputs the runner made, side by side (ZORVANE_WL_SIZE, ZORVANE_WL_OUTPUTS).
static void layout_size(uint32_t* width, uint32_t* height)
{
    const char* size = getenv("ZORVANE_WL_SIZE");
    const char* outputs = getenv("ZORVANE_WL_OUTPUTS");
    unsigned w = 1920, h = 1080;
    if (size)
        sscanf(size, "%ux%u", &w, &h);
    const int n = outputs && atoi(outputs) > 0 ? atoi(outputs) : 1;
    *width = w * (unsigned)n;
    *height = h;
}

static uint32_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static int number(const char* text, long* out)
{
    char* end = NULL;
    *out = strtol(text, &end, 10);
    return text[0] != '\0' && end && *end == '\0';
}

int main(int argc, char** argv)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "zorvane-fakeinput: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake && pointers) {
        pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, NULL);
        wl_display_roundtrip(display);
    } else if (!fake) {
        fprintf(stderr, "zorvane-fakeinput: the compositor offers no fake input\n");
        return 1;
    } else if (org_kde_kwin_fake_input_get_version(fake) < 4) {
        fprintf(stderr, "zorvane-fakeinput: fake input version 4 is needed\n");
        return 1;
    } else {
        org_kde_kwin_fake_input_authenticate(fake, "zorvane-fakeinput", "tests");
        wl_display_roundtrip(display);
    }
    uint32_t width = 0, height = 0;
    layout_size(&width, &height);

    for (int i = 1; i < argc; ++i) {
        const char* step = argv[i];
        long a = 0, b = 0;
        const int args = strcmp(step, "move") == 0 ? 2 : 1;
        if (i + args >= argc) {
            fprintf(stderr, "zorvane-fakeinput: %s needs %d number(s)\n", step, args);
            return 2;
        }
        if (!number(argv[i + 1], &a) || (args == 2 && !number(argv[i + 2], &b))) {
            fprintf(stderr, "zorvane-fakeinput: bad number after %s\n", step);
            return 2;
        }
        i += args;
        if (pointer && strcmp(step, "move") == 0) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)a, (uint32_t)b,
                                                    width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (pointer && (strcmp(step, "down") == 0 || strcmp(step, "up") == 0)) {
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), (uint32_t)a,
                                           step[0] == 'd' ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (pointer && strcmp(step, "wheel") == 0) {
            zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
            zwlr_virtual_pointer_v1_axis_discrete(pointer, now_ms(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                                  wl_fixed_from_int((int)(15 * a)), (int32_t)a);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (strcmp(step, "wait") == 0) {
            pause_ms(a);
        } else if (pointer) {
            fprintf(stderr, "zorvane-fakeinput: %s is not offered here\n", step);
            return 2;
        } else if (strcmp(step, "move") == 0) {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int((int)a),
                                                            wl_fixed_from_int((int)b));
        } else if (strcmp(step, "down") == 0 || strcmp(step, "up") == 0) {
            org_kde_kwin_fake_input_button(fake, (uint32_t)a,
                                           step[0] == 'd' ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (strcmp(step, "wheel") == 0) {
            // 15 per notch, as a wheel mouse reports it.
            org_kde_kwin_fake_input_axis(fake, WL_POINTER_AXIS_VERTICAL_SCROLL,
                                         wl_fixed_from_int((int)(15 * a)));
        } else if (strcmp(step, "keydown") == 0) {
            org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)a, WL_KEYBOARD_KEY_STATE_PRESSED);
        } else if (strcmp(step, "keyup") == 0) {
            org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)a, WL_KEYBOARD_KEY_STATE_RELEASED);
        } else if (strcmp(step, "key") == 0) {
            org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)a, WL_KEYBOARD_KEY_STATE_PRESSED);
            wl_display_roundtrip(display);
            org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)a, WL_KEYBOARD_KEY_STATE_RELEASED);
        } else if (strcmp(step, "wait") == 0) {
            pause_ms(a);
        } else {
            fprintf(stderr, "zorvane-fakeinput: unknown step %s\n", step);
            return 2;
        }
        wl_display_roundtrip(display);
    }
    if (fake)
        org_kde_kwin_fake_input_destroy(fake);
    if (pointer)
        zwlr_virtual_pointer_v1_destroy(pointer);
    if (pointers)
        zwlr_virtual_pointer_manager_v1_destroy(pointers);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
