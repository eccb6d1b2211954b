// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/languagelist.h"

#include <QCoreApplication>
#include <QDir>

namespace LanguageList {

QString folder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/languages");
}

QList<LanguageEntry> scan(const QString& dir)
{
    QList<LanguageEntry> entries;
    const QStringList files =
        QDir(dir).entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // "Deutsch.de.qm": the name before the first dot, the code from the
        // last five characters cut at their first dot.
        const QString tail = file.right(5);
        entries.append(
            {file.section(QLatin1Char('.'), 0, 0), tail.section(QLatin1Char('.'), 0, 0)});
    }
    if (entries.isEmpty())
        entries.append({QStringLiteral("Default"), QString()});
    return entries;
}

} // namespace LanguageList
