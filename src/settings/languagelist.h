// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The interface languages found as translation files "Name.code.qm".
struct LanguageEntry {
    QString name;  // the file name up to its first "." (what the settings store)
    QString code;  // the two-letter code; empty for the built-in texts
    QString label; // shown in the list: the language's name in itself
};

namespace LanguageList {
// The folder beside the program that holds the translation files.
QString folder();
// Every "*.qm" of dir, in the order of their labels; one "Default" entry
// without a code when there is none.
QList<LanguageEntry> scan(const QString& dir);
// "Русский" for "ru", "Deutsch" for "de", "English" for "en"; fallback
// where the code names no language the system knows.
QString nativeName(const QString& code, const QString& fallback);
} // namespace LanguageList
