// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The editor's pen as the settings keep it between runs.
struct PenSettings {
    // The size slider's range.
    static constexpr int sizeMin = 3;
    static constexpr int sizeMax = 12;

    int size = 7;
    QColor color;

    // The stored pen; a size outside the slider's range is brought into it,
    // an unreadable colour becomes the default.
    static PenSettings load();
    void store() const;
};
