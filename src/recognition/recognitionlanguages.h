// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The languages text can be read in: the trained data installed for the
// recognition engine ("eng", "rus", "deu", ...), the user's choice and the
// Debian package that brings each one.
namespace RecognitionLanguages {

// The folder holding "<code>.traineddata": TESSDATA_PREFIX when set (the
// folder itself or the one holding "tessdata"), else the system's.
QString dataFolder();
// The codes with data in dataFolder(), sorted; "osd" and "equ" left out.
QStringList installed();
// The engine's code for an interface language ("en" -> "eng").
QString fromInterface(const QString& interfaceCode);
// Without a stored choice: the interface language plus English.
QStringList defaultChoice(const QString& interfaceCode);
// The stored choice ("eng+rus"), or defaultChoice() when none is stored.
QStringList chosen();
void store(const QStringList& codes);
// "tesseract-ocr-rus" for "rus".
QString package(const QString& code);
// The name of a language in the interface's language ("Russian").
QString displayName(const QString& code);

// The languages of wanted that can be used, or an empty list with a
// message naming the packages to install in *error.
QStringList usable(const QStringList& wanted, QString* error);

} // namespace RecognitionLanguages
