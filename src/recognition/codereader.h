// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QStringList>

// Finds the QR and bar codes (EAN, UPC, Code 128, Code 39, ...) in a
// picture and gives their texts in reading order, top to bottom.
namespace CodeReader {
QStringList read(const QImage& picture);
} // namespace CodeReader
