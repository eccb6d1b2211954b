// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The editor's pen as the settings keep it between runs.
struct PenSettings {
    int size = 7;
    QColor color;

    // The stored pen; the settings bring the size into the slider's range,
    // an unreadable colour becomes the default.
    static PenSettings load();
    void store() const;
};
