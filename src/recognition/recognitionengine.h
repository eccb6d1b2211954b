// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recognition/textrecognition.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// The reading engines, in the plugin beside the program, loaded on the first
// reading and kept. The text engine keeps the languages of its last reading
// loaded for the next one, until a minute passes without a reading.
namespace RecognitionEngine {

constexpr const char* fileName = "zorvane-recognition.so";

// Empty once the plugin is loaded; otherwise what to tell the user.
QString loadError();
// The codes of a grey picture, top to bottom; none without the plugin.
QStringList scanCodes(const QImage& gray);
// The text of a grey picture; false when the language data langs ("eng+deu")
// cannot be loaded from folder.
bool readText(const QImage& gray, int dpi, const QByteArray& folder, const QByteArray& langs,
              TextRecognition::Control* control, QString* text);

} // namespace RecognitionEngine
