// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/languageswitcher.h"

#include "core/appsettings.h"
#include "core/dialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <algorithm>

// With no folder given, translations are read from "languages" beside the executable.
LanguageSwitcher::LanguageSwitcher(QObject* parent, const QString& folder)
    : QObject(parent),
      folder(folder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/languages")
                              : folder),
      startupTranslator(new QTranslator(this)), qtTranslator(new QTranslator(this))
{
}

// The old catalogue is removed first, so a code that loads nothing leaves no earlier language's Qt
// texts behind.
void LanguageSwitcher::installQtTranslations(const QString& code)
{
    // Qt's catalogue ("qt_ru.qm" names qtbase_ru.qm and the other modules')
    // for the chosen code; English needs none.
    QCoreApplication::removeTranslator(qtTranslator);
    // Codes up to 8 characters of a–z and '_' pass. For example "pt_br" passes, but "pt-br" fails
    // on '-' (install lowers the code first).
    const bool plainCode =
        !code.isEmpty() && code.size() <= 8 && std::all_of(code.begin(), code.end(), [](QChar c) {
            return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
        });
    if (plainCode && code != QLatin1String("en") &&
        qtTranslator->load(QStringLiteral("qt_") + code,
                           QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
}

// The paths and codes come from the settings. The first call loads into startupTranslator, which
// is never removed; each later call replaces translator.
bool LanguageSwitcher::install()
{
    const QString file = AppSettings::text(Keys::languageFile);
    const QString code = AppSettings::text(Keys::language).toLower();
    const QString path = folder + QLatin1Char('/') + file;
    if (!started) {
        // The start-up language stays for the life of the program.
        started = true;
        // inUseFile and inUseCode are set even when this load fails.
        const bool loaded = startupTranslator->load(path);
        if (loaded)
            QCoreApplication::installTranslator(startupTranslator);
        installQtTranslations(code);
        inUseFile = file;
        inUseCode = code;
        return loaded;
    }
    // Read into a translator of its own first: a file that cannot be read
    // leaves the one in use alone.
    auto* next = new QTranslator(this);
    if (!next->load(path)) {
        delete next;
        return false;
    }
    // Only the previous replacement is removed. The start-up translator stays installed beneath
    // it; Qt searches later translators first.
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    translator = next;
    QCoreApplication::installTranslator(translator);
    installQtTranslations(code);
    inUseFile = file;
    inUseCode = code;
    return true;
}

void LanguageSwitcher::changeLang()
{
    const QString wanted = AppSettings::text(Keys::languageFile);
    // When loading fails, the settings go back to the language in use, so they match what is
    // shown.
    if (!install()) {
        AppSettings::setValue(Keys::languageFile, inUseFile);
        AppSettings::setValue(Keys::language, inUseCode);
        emit languageRefused(wanted);
        Dialogs::message(QApplication::activeWindow(), QMessageBox::Warning, QString(),
                         tr("The translation \"%1\" cannot be read, so the language stays as "
                            "it was. Reinstalling Zorvane brings it back.")
                             .arg(wanted));
        return;
    }
    // The event carries the new language code.
    emit analyticsEvent(QStringLiteral("ec=Languages&ea=changeLang&el=") +
                        AppSettings::text(Keys::language));
}
