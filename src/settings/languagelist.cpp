// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/languagelist.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <algorithm>

namespace LanguageList {

QString folder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/languages");
}

QList<LanguageEntry> scan(const QString& dir)
{
    QList<LanguageEntry> entries;
    // Sorted by file name here; the stable sort below keeps that order among equal labels.
    const QStringList files =
        QDir(dir).entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // "Deutsch.de.qm": the name before the first dot, the code from the
        // last five characters cut at their first dot.
        const QString tail = file.right(5);
        const QString name = file.section(QLatin1Char('.'), 0, 0);
        const QString code = tail.section(QLatin1Char('.'), 0, 0);
        entries.append({name, code, nativeName(code, name)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LanguageEntry& a, const LanguageEntry& b) {
                         return QString::localeAwareCompare(a.label, b.label) < 0;
                     });
    // No translation files: one Default entry without a code stands for the built-in texts.
    if (entries.isEmpty())
        entries.append({QStringLiteral("Default"), QString(), QStringLiteral("Default")});
    return entries;
}

QString nativeName(const QString& code, const QString& fallback)
{
    const QLocale locale(code);
    // The code needs at least two characters, a language Qt knows, and must start the locale's own
    // name; an unknown code gives the C locale and so the fallback.
    if (code.size() < 2 || locale.language() == QLocale::C ||
        !locale.name().startsWith(code.toLower()))
        return fallback;
    // Qt names English after a country ("American English").
    QString name = locale.language() == QLocale::English ? QStringLiteral("English")
                                                         : locale.nativeLanguageName();
    if (name.isEmpty())
        return fallback;
    // The first letter is raised by the locale's own rules, e.g. français becomes Français.
    return locale.toUpper(name.left(1)) + name.mid(1);
}

} // namespace LanguageList
