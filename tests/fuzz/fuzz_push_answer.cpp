// SPDX-License-Identifier: GPL-3.0-or-later
// A push server's answer as the push channel reads it: the first object's
// "data" commands, and a message box text cut to what a box can hold.
#include "sync/pushchannel.h"
#include "core/shorttext.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const PushChannel::Commands commands = PushChannel::parseAnswer(body);
    if (commands.isEmpty() != (commands.messageBox.isEmpty() && commands.setClipboard.isEmpty() &&
                               commands.trayIconMessage.isEmpty() && commands.logout.isEmpty()))
        std::abort();
    // Every text of the answer could be a message box; the input itself too.
    for (const QString& text : {commands.messageBox, commands.setClipboard,
                                commands.trayIconMessage, QString::fromUtf8(body)}) {
        const QString shown = ShortText::forMessageBox(text);
        if (shown.size() > ShortText::maxChars + ShortText::maxLines + 1)
            std::abort();
        if (shown.count(QLatin1Char('\n')) >= ShortText::maxLines)
            std::abort();
        if (text.size() <= ShortText::lineChars && !text.contains(QLatin1Char('\n')) &&
            shown != text)
            std::abort();
    }
    return 0;
}
