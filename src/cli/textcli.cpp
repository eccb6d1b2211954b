// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/textcli.h"

#include "app/languageswitcher.h"
#include "recognition/recognitionlanguages.h"
#include "recognition/textrecognition.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <cstdio>

namespace {

// Prints the message on standard error and returns the error status 2, so callers can write
// "return fail(...)".
int fail(const QString& message)
{
    std::fprintf(stderr, "zorvane: %s\n", message.toLocal8Bit().constData());
    return 2;
}

} // namespace

bool TextCli::isCommand(const QStringList& args)
{
    return !args.isEmpty() && args.first() == QLatin1String("text");
}

QString TextCli::helpText()
{
    return QCoreApplication::translate(
        "TextCli", "Usage: zorvane text [--lang CODES] FILE|-\n"
                   "\n"
                   "Prints the QR and bar codes, then the text, read from the picture FILE\n"
                   "(- reads it from standard input).\n"
                   "\n"
                   "  --lang CODES   the languages of the text, e.g. eng+rus+deu (default: as\n"
                   "                 chosen in Settings)\n"
                   "\n"
                   "Exit status: 0 done, 2 error.\n");
}

// args[0] is "text" and is skipped. --help anywhere prints the help and returns 0, but an error in
// an earlier word returns first.
int TextCli::run(const QStringList& args)
{
    LanguageSwitcher language;
    language.install();
    // Starts from the languages chosen in the settings; --lang replaces them entirely.
    QStringList languages = RecognitionLanguages::chosen();
    QString source;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(helpText().toLocal8Bit().constData(), stdout);
            return 0;
        }
        if (arg == QLatin1String("--lang")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty())
                return fail(QCoreApplication::translate("TextCli", "--lang needs language codes"));
            // "eng+rus" gives two codes; the empty parts of "eng++rus" are dropped.
            languages = args[++i].split(QLatin1Char('+'), Qt::SkipEmptyParts);
        } else if (source.isEmpty() && (arg == QLatin1String("-") || !arg.startsWith('-'))) {
            source = arg;
        } else {
            return fail(QCoreApplication::translate("TextCli", "unknown option: %1").arg(arg));
        }
    }
    if (source.isEmpty())
        return fail(QCoreApplication::translate("TextCli", "text needs a picture file, or - for standard input"));

    QFile file;
    // "-" reads standard input; any other source is opened as a file, naming it before opening it.
    const bool opened = source == QLatin1String("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(source), file.open(QIODevice::ReadOnly));
    // A file that cannot be opened and data that is not a picture both give a null image, and so
    // the same error.
    const QImage picture = opened ? QImage::fromData(file.readAll()) : QImage();
    if (picture.isNull())
        return fail(QCoreApplication::translate("TextCli", "cannot read a picture from %1")
                        .arg(source));

    const RecognitionResult result = TextRecognition::run(picture, languages);
    const QString output = result.combined();
    // Nothing is printed when no text was found; otherwise the text ends with a newline.
    if (!output.isEmpty()) {
        const QByteArray bytes = (output + QLatin1Char('\n')).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    // Text that was recognised is printed even when an error is reported after it, and the exit
    // status is then 2.
    return result.error.isEmpty() ? 0 : fail(result.error);
}
