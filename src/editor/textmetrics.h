// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

class DrawObject;

// Font and measurements of text objects. The font for a pen size is built
// once and kept: text is measured on every paint and every hit test.
class TextMetrics {
public:
    // Bold monospace at 5 x size pixels.
    static const QFont& font(int size);
    static const QFontMetrics& metrics(int size);
    // Height of one line of text.
    static int lineHeight(int size);
    // Advance of the widest line of text split at "\n" (empty lines kept).
    static int widestLine(const QString& text, int size);
    static int lineCount(const QString& text) { return text.count(QLatin1Char('\n')) + 1; }
    // Fits a text record's extent to its text and size: width = widest line,
    // height = line count x line height, (x2, y2) = (x1, y1) + extent.
    static void measure(DrawObject& r);
};
