// SPDX-License-Identifier: GPL-3.0-or-later
// A hotkey as stored in the settings file, which anyone may edit: the
// portable key sequence text, the combination grabbed from it, its X key
// symbol and modifier mask, and the text the Settings window shows.
#include "capture/hotkeycombination.h"
#include "platform/x11hotkeybackend.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QKeySequence sequence = HotkeyCombination::storedSequence(text);
    const HotkeyCombination combination = HotkeyCombination::fromSequence(sequence);
    if (combination.key & int(HotkeyCombination::modifiers))
        std::abort();
    if (combination.mods & ~HotkeyCombination::modifiers)
        std::abort();
    if (sequence.isEmpty() && (combination.key != 0 || combination.mods != Qt::NoModifier))
        std::abort();
    X11HotkeyBackend::keysymFor(combination.key);
    X11HotkeyBackend backend;
    backend.nativeModifiers(combination.mods);
    const QKeySequence grabbed(int(combination.key) | int(combination.mods));
    grabbed.toString(QKeySequence::NativeText);
    sequence.toString(QKeySequence::PortableText);
    return 0;
}
