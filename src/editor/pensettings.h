// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The editor's pen as the settings keep it between runs.
struct PenSettings {
    int size = 7;
    QColor color;
    // The highlighter's, translucent.
    QColor highlighter;

    // A colour as a tool of kind draws with it: the highlighter's lets the
    // picture show through (an opaque one gets the usual translucency), the
    // other tools' are opaque.
    static QColor forKind(int kind, QColor color);

    // The stored pen; the settings bring the size into the slider's range,
    // an unreadable colour becomes the default.
    static PenSettings load();
    void store() const;
};
