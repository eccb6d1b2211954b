// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11windowsource.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Every xcb reply is allocated with malloc and is owned with std::free as its deleter.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

} // namespace

X11WindowSource::X11WindowSource(xcb_connection_t* connection) : connection(connection)
{
    // Only the first screen's root is used, for the lists read from it and for translating window
    // positions.
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t X11WindowSource::atom(const char* name)
{
    // With only_if_exists set, a name no client has interned gives XCB_ATOM_NONE rather than a new
    // atom.
    auto r = reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QVector<xcb_window_t> X11WindowSource::windowList(xcb_atom_t property)
{
    QVector<xcb_window_t> list;
    if (property == XCB_ATOM_NONE)
        return list;
    // At most 4096 32-bit values are read; the type must be WINDOW.
    auto r = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_WINDOW, 0, 4096),
        nullptr));
    // A missing property or one of another type or format gives the empty list.
    if (!r || r->format != 32)
        return list;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    // The value length is in bytes, four per window id.
    const int count = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < count; ++i)
        list << ids[i];
    return list;
}

QString X11WindowSource::title(xcb_window_t window)
{
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    // _NET_WM_NAME in UTF-8 is tried first, then WM_NAME read as Latin-1; the first one that is
    // set and non-empty wins.
    for (const auto& [property, type] :
         {std::pair<xcb_atom_t, xcb_atom_t>{atom("_NET_WM_NAME"), utf8},
          {XCB_ATOM_WM_NAME, XCB_ATOM_STRING}}) {
        if (property == XCB_ATOM_NONE)
            continue;
        auto r = reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
        if (r && xcb_get_property_value_length(r.get()) > 0) {
            const auto* data = static_cast<const char*>(xcb_get_property_value(r.get()));
            const int length = xcb_get_property_value_length(r.get());
            return type == utf8 ? QString::fromUtf8(data, length)
                                : QString::fromLatin1(data, length);
        }
    }
    return {};
}

WindowSource::Window X11WindowSource::describe(xcb_window_t window)
{
    Window described;
    auto attributes = reply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    // Unmapped windows, mapped windows under an unmapped ancestor and input-only windows give a
    // null Window, which windows() drops.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
        attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
        return described;
    auto geometry =
        reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // The geometry's position is relative to the parent, a frame under a reparenting window
    // manager, so the origin is translated onto the root.
    auto origin = reply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!geometry || !origin)
        return described;
    described.client = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    described.frame = described.client;
    const xcb_atom_t extentsAtom = atom("_NET_FRAME_EXTENTS");
    if (extentsAtom != XCB_ATOM_NONE) {
        auto extents = reply(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, extentsAtom, XCB_ATOM_CARDINAL, 0, 4),
            nullptr));
        if (extents && extents->format == 32 &&
            xcb_get_property_value_length(extents.get()) == 16) {
            // left, right, top, bottom
            const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(extents.get()));
            // Extents 2, 2, 30, 2 on a client at (100, 130) of 800 × 600 give a frame at (98, 100)
            // of 804 × 632.
            described.frame =
                described.client.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
        }
    }
    described.title = title(window);
    return described;
}

QVector<WindowSource::Window> X11WindowSource::windows()
{
    // The stacking list runs bottom to top.
    QVector<xcb_window_t> stack = windowList(atom("_NET_CLIENT_LIST_STACKING"));
    if (stack.isEmpty()) {
        // No window manager: the root's children, bottom first.
        auto tree =
            reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
                stack << children[i];
        }
    }
    QVector<Window> shown;
    // Walked backwards, so the topmost window comes first in the result.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        const Window window = describe(*it);
        if (!window.isNull())
            shown << window;
    }
    return shown;
}

WindowSource::Window X11WindowSource::active()
{
    const xcb_atom_t property = atom("_NET_ACTIVE_WINDOW");
    if (property == XCB_ATOM_NONE)
        return {};
    auto r = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // Anything but exactly one 32-bit window id counts as no active window.
    if (!r || xcb_get_property_value_length(r.get()) != 4)
        return {};
    const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    // Window 0 means the window manager reports no active window.
    return window ? describe(window) : Window();
}
