// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/languageswitcher.h"

#include "core/appsettings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>

LanguageSwitcher::LanguageSwitcher(QObject* parent)
    : QObject(parent), translator(new QTranslator(this)), qtTranslator(new QTranslator(this))
{
}

bool LanguageSwitcher::install()
{
    // Qt's catalogue ("qt_ru.qm" names qtbase_ru.qm and the other modules')
    // for the chosen code; English needs none.
    QCoreApplication::removeTranslator(qtTranslator);
    const QString code = AppSettings::text(Keys::language).toLower();
    const bool plainCode =
        !code.isEmpty() && code.size() <= 8 && std::all_of(code.begin(), code.end(), [](QChar c) {
            return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
        });
    if (plainCode && code != QLatin1String("en") &&
        qtTranslator->load(QStringLiteral("qt_") + code,
                           QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
    QCoreApplication::removeTranslator(translator);
    const bool loaded = translator->load(
        QCoreApplication::applicationDirPath() +
        QStringLiteral("/languages/%1").arg(AppSettings::text(Keys::languageFile)));
    if (loaded)
        QCoreApplication::installTranslator(translator);
    return loaded;
}

void LanguageSwitcher::changeLang()
{
    install();
    emit analyticsEvent(QStringLiteral("ec=Languages&ea=changeLang&el=") +
                        AppSettings::text(Keys::language));
}
