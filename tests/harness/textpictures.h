// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Pictures with known text and codes for the recognition tests and the
// benchmark: lines of text rendered at a pixel size on a plain or a busy
// background, QR codes drawn from their data, and how much of a known text
// a reading got right.
namespace TextPictures {

// Plain and Busy are light with dark text; Dark is a dark editor theme
// (#1e1e1e with #d4d4d4 text), Slide white text on blue.
enum class Background { Plain, Busy, Dark, Slide };

// A light, many-coloured background of shapes and lines (the same for the
// same size).
QImage busyBackground(const QSize& size);
// The lines in DejaVu Sans of pixelSize on the background, with a margin;
// width 0 fits the longest line.
QImage text(const QStringList& lines, int pixelSize, Background background, int width = 0);
// A QR code of data with a quiet zone, each module moduleSize pixels.
QImage qrCode(const QByteArray& data, int moduleSize = 4);
// An EAN-13 bar code of the twelve digits and their check digit, with quiet
// zones, each module moduleSize pixels wide; null for other input.
QImage ean13(const QByteArray& twelveDigits, int moduleSize = 3, int height = 90);
// 1 - edit distance / length of expected, both with runs of white space
// made one space; 0 at worst.
double characterAccuracy(const QString& expected, const QString& got);

} // namespace TextPictures
