// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The interface languages found as translation files "Name.code.qm".
struct LanguageEntry {
    QString name; // shown in the list: the file name up to its first "."
    QString code; // the two-letter code; empty for the built-in texts
};

namespace LanguageList {
// The folder beside the program that holds the translation files.
QString folder();
// Every "*.qm" of dir by file name; one "Default" entry without a
// code when there is none.
QList<LanguageEntry> scan(const QString& dir);
} // namespace LanguageList
