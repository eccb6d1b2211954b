// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/languageswitcher.h"

#include "core/appsettings.h"

#include <QCoreApplication>
#include <QTranslator>

LanguageSwitcher::LanguageSwitcher(QObject* parent)
    : QObject(parent), translator(new QTranslator(this))
{
}

bool LanguageSwitcher::install()
{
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
