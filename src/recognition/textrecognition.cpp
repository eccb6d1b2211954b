// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/textrecognition.h"

#include "recognition/codereader.h"
#include "recognition/recognitionengine.h"
#include "recognition/recognitionlanguages.h"
#include "recognition/textpolarity.h"

#include <QCoreApplication>
#include <QFile>
#include <cmath>
#include <memory>

namespace {

// Translates in the "TextRecognition" context, the one the QT_TRANSLATE_NOOP markers in this file
// use.
QString text(const char* source)
{
    return QCoreApplication::translate("TextRecognition", source);
}

// Progress is set to this value once the codes are read.
constexpr int codeShare = TextRecognition::Control::codeShare;
// Pictures are enlarged towards this many pixels, at most maxScale times.
constexpr qreal targetPixels = 3.0e6;
// Caps the enlargement so tiny pictures do not grow without limit.
constexpr qreal maxScale = 3.0;

// Returns an empty string with *error set when the plugin is not loaded or the language data fails
// to load. Steps: convert to grey, turn dark-ground parts over, enlarge, read.
QString readText(const QImage& picture, const QStringList& languages,
                 TextRecognition::Control* control, QString* error)
{
    if (!RecognitionEngine::loadError().isEmpty()) {
        *error = RecognitionEngine::loadError();
        return QString();
    }
    const qreal scale = TextRecognition::scaleFor(picture.size());
    // The polarity is judged on the unscaled picture, so its 32 px parts are measured in original
    // pixels.
    QImage gray = TextPolarity::darkOnLight(picture.convertToFormat(QImage::Format_Grayscale8));
    // Smooth scaling hands back a colour format: grey again afterwards.
    if (scale > 1.0)
        gray = gray.scaled(qRound(gray.width() * scale), qRound(gray.height() * scale),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_Grayscale8);
    QString read;
    // The dpi grows with the picture: scale 2 gives 192. Languages are passed as "eng+rus". On
    // failure, the message names only the first language's package.
    if (!RecognitionEngine::readText(gray, qRound(96 * scale),
                                     QFile::encodeName(RecognitionLanguages::dataFolder()),
                                     languages.join(QLatin1Char('+')).toUtf8(), control, &read)) {
        *error = text(QT_TRANSLATE_NOOP("TextRecognition",
                                        "The language data for text recognition could not be "
                                        "loaded from %1. Reinstall the Debian package %2."))
                     .arg(RecognitionLanguages::dataFolder(),
                          RecognitionLanguages::package(languages.value(0)));
        return QString();
    }
    return read;
}

} // namespace

// 1000x750 (750,000 px) gives sqrt(3e6/7.5e5) = 2. 4000x3000 gives 0.5, raised to 1, so pictures
// are never shrunk. 100x100 gives about 17.3, capped at 3. An empty size gives 1.
qreal TextRecognition::scaleFor(const QSize& size)
{
    const qreal pixels = qreal(size.width()) * size.height();
    if (pixels <= 0)
        return 1.0;
    return qBound(1.0, std::sqrt(targetPixels / pixels), maxScale);
}

RecognitionResult TextRecognition::run(const QImage& picture, const QStringList& languages,
                                       Control* control)
{
    RecognitionResult result;
    // Pictures smaller than 3 px on either side are rejected before anything is read.
    if (picture.isNull() || picture.width() < 3 || picture.height() < 3) {
        result.error = text(QT_TRANSLATE_NOOP("TextRecognition", "The picture is empty."));
        return result;
    }
    // Codes need no language data: they are read even without it.
    result.codes = CodeReader::read(picture);
    if (control)
        control->progress = codeShare;
    if (control && control->cancelled) {
        result.cancelled = true;
        return result;
    }
    // usable()'s message stays in result.error next to any codes already read.
    const QStringList use = RecognitionLanguages::usable(languages, &result.error);
    if (use.isEmpty())
        return result;
    result.text = readText(picture, use, control, &result.error);
    // Lines keep their breaks; the blank lines between blocks become one.
    result.text = result.text.trimmed();
    // Progress reaches 100 only for a reading that was not cancelled; a cancelled one drops its
    // text but keeps its codes.
    if (control && control->cancelled) {
        result.cancelled = true;
        result.text.clear();
    } else if (control) {
        control->progress = 100;
    }
    return result;
}
