// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/hotkeycombination.h"

HotkeyCombination HotkeyCombination::fromSequence(const QKeySequence& sequence)
{
    HotkeyCombination combination;
    if (sequence.isEmpty())
        return combination;
    // The first entry holds key and modifier bits in one int; masking with the four modifiers
    // splits them, and other bits such as the keypad flag stay with the key.
    const int first = sequence[0];
    combination.key = first & ~int(modifiers);
    combination.mods = Qt::KeyboardModifiers(first & int(modifiers));
    return combination;
}

QKeySequence HotkeyCombination::storedSequence(const QString& text)
{
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}
