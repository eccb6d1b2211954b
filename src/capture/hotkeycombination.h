// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QString>

// A hotkey as the desktop grabs it: one key with its Shift, Control, Alt and
// Meta; key 0 is none. The key is a plain number: with the keypad flag it
// lies outside the values of Qt::Key.
struct HotkeyCombination {
    int key = 0;
    Qt::KeyboardModifiers mods = Qt::NoModifier;

    static constexpr Qt::KeyboardModifiers modifiers =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

    // The first key of a sequence (further keys are ignored); the keypad
    // flag stays with the key.
    static HotkeyCombination fromSequence(const QKeySequence& sequence);
    // A hotkey as the settings store it: the sequence in portable text.
    static QKeySequence storedSequence(const QString& text);
};
