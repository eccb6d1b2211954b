// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/recognitionlanguages.h"

#include "core/appsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

#ifndef ZORVANE_TESSDATA_DIR
// The data folder used when the build defines none and TESSDATA_PREFIX is unset or empty.
#define ZORVANE_TESSDATA_DIR "/usr/share/tesseract-ocr/5/tessdata"
#endif

namespace {

// Translates in the "RecognitionLanguages" context, the same one the QT_TRANSLATE_NOOP markers in
// this file use, so their strings find their translations.
QString text(const char* source)
{
    return QCoreApplication::translate("RecognitionLanguages", source);
}

struct Known {
    const char* interfaceCode;
    const char* code;
};
// Pairs interface codes with the engine's codes. fromInterface() searches only this table, so an
// interface language that is not listed gets no engine code.
const Known known[] = {{"en", "eng"}, {"ru", "rus"}, {"de", "deu"}, {"fr", "fra"},
                       {"es", "spa"}, {"it", "ita"}, {"pt", "por"}, {"uk", "ukr"},
                       {"pl", "pol"}, {"nl", "nld"}, {"cs", "ces"}, {"tr", "tur"}};

} // namespace

namespace RecognitionLanguages {

// With TESSDATA_PREFIX "/opt/t", the result is "/opt/t/tessdata" when that folder exists, else
// "/opt/t" itself. A prefix already named "tessdata" is taken as it is.
QString dataFolder()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (prefix.isEmpty())
        return QStringLiteral(ZORVANE_TESSDATA_DIR);
    const QDir dir(prefix);
    if (!dir.exists(QStringLiteral("tessdata")) || dir.dirName() == QLatin1String("tessdata"))
        return dir.path();
    return dir.filePath(QStringLiteral("tessdata"));
}

QStringList installed()
{
    QStringList codes;
    // Only readable files, in name order, so the codes come back sorted. The code is everything
    // before the first dot, and a file named ".traineddata" gives an empty code, which is skipped.
    const QStringList files = QDir(dataFolder())
                                  .entryList({QStringLiteral("*.traineddata")},
                                             QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        const QString code = file.section(QLatin1Char('.'), 0, 0);
        if (code != QLatin1String("osd") && code != QLatin1String("equ") && !code.isEmpty())
            codes << code;
    }
    return codes;
}

QString fromInterface(const QString& interfaceCode)
{
    // Case does not matter: "EN" and "en" both give "eng". An unknown code gives an empty string.
    const QString lower = interfaceCode.toLower();
    for (const Known& k : known)
        if (lower == QLatin1String(k.interfaceCode))
            return QLatin1String(k.code);
    return QString();
}

// "ru" gives [rus, eng]; "en" or an unknown "xx" gives [eng] alone. English is never listed twice
// and always comes last.
QStringList defaultChoice(const QString& interfaceCode)
{
    QStringList codes;
    const QString own = fromInterface(interfaceCode);
    if (!own.isEmpty() && own != QLatin1String("eng"))
        codes << own;
    codes << QStringLiteral("eng");
    return codes;
}

QStringList chosen()
{
    // "eng+rus" gives [eng, rus] in stored order. A part holding a dot or slash, or longer than 16
    // characters, is dropped. When none is left, the interface language's default is used.
    const QStringList stored =
        AppSettings::text(Keys::textLanguages).split(QLatin1Char('+'), Qt::SkipEmptyParts);
    QStringList codes;
    // Only plain codes: they become file names of the data folder.
    for (const QString& code : stored)
        if (!code.isEmpty() && code.size() <= 16 &&
            std::all_of(code.begin(), code.end(),
                        [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }))
            codes << code;
    return codes.isEmpty() ? defaultChoice(AppSettings::text(Keys::language)) : codes;
}

void store(const QStringList& codes)
{
    // Nothing is checked here; chosen() filters on reading. The '+' is the separator chosen()
    // splits on.
    AppSettings::setValue(Keys::textLanguages, codes.join(QLatin1Char('+')));
}

QString package(const QString& code)
{
    // "chi_sim" gives "tesseract-ocr-chi-sim": lower case, with underscores turned into hyphens.
    return QStringLiteral("tesseract-ocr-") + code.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString displayName(const QString& code)
{
    // Only these three have translated names; any other code is shown as it is, so "fra" stays
    // "fra".
    static const std::pair<const char*, const char*> names[] = {
        {"eng", QT_TRANSLATE_NOOP("RecognitionLanguages", "English")},
        {"rus", QT_TRANSLATE_NOOP("RecognitionLanguages", "Russian")},
        {"deu", QT_TRANSLATE_NOOP("RecognitionLanguages", "German")}};
    for (const auto& [c, name] : names)
        if (code == QLatin1String(c))
            return text(name);
    return code;
}

QStringList usable(const QStringList& wanted, QString* error)
{
    const QStringList present = installed();
    QStringList use;
    QStringList missing;
    // Keeps wanted's order. With wanted [rus, eng] and only eng installed, the result is [eng] and
    // *error is left untouched: missing languages are skipped silently while at least one is
    // present.
    for (const QString& code : wanted)
        (present.contains(code) ? use : missing) << code;
    if (!use.isEmpty())
        return use;
    QStringList packages;
    // With nothing usable, the message names the packages of the missing codes, or the English one
    // when wanted was empty. For example, wanted [rus] gives "tesseract-ocr-rus".
    for (const QString& code : missing.isEmpty() ? QStringList{QStringLiteral("eng")} : missing)
        packages << package(code);
    // error may be null. The wording depends on whether any language data is installed at all.
    if (error) {
        if (present.isEmpty())
            *error = text(QT_TRANSLATE_NOOP(
                          "RecognitionLanguages",
                          "No language data for text recognition is installed. Install the "
                          "Debian package %1."))
                         .arg(packages.join(QStringLiteral(", ")));
        else
            *error = text(QT_TRANSLATE_NOOP("RecognitionLanguages",
                                            "The language data chosen for text recognition is "
                                            "not installed. Install the Debian package %1, or "
                                            "choose other languages in Settings."))
                         .arg(packages.join(QStringLiteral(", ")));
    }
    return {};
}

} // namespace RecognitionLanguages
