// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shorttext.h"

QString ShortText::forMessageBox(const QString& text)
{
    return cut(text, maxChars, maxLines, lineChars);
}

QString ShortText::cut(const QString& text, int maxChars, int maxLines, int lineChars)
{
    QString shown;
    shown.reserve(qMin(text.size(), maxChars + maxLines));
    int lines = 1;
    int column = 0;
    int kept = 0;
    bool cut = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (kept == maxChars) {
            cut = true;
            break;
        }
        const bool newLine = c == QLatin1Char('\n');
        // A line too long goes on in the next one; the two halves of a
        // character outside the basic plane stay together.
        const bool wrap = !newLine && column == lineChars && !c.isLowSurrogate();
        if (newLine || wrap) {
            if (lines == maxLines) {
                cut = true;
                break;
            }
            ++lines;
            column = 0;
            shown += QLatin1Char('\n');
            if (newLine) {
                ++kept;
                continue;
            }
        }
        shown += c;
        ++kept;
        ++column;
    }
    if (cut)
        shown += QChar(0x2026);
    return shown;
}
