// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/textrecognition.h"

#include "recognition/codereader.h"
#include "recognition/recognitionlanguages.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <QCoreApplication>
#include <QFile>
#include <cmath>
#include <memory>

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("TextRecognition", source);
}

// Codes are read first; they take this share of the progress.
constexpr int codeShare = 5;
// Pictures are enlarged towards this many pixels, at most maxScale times.
constexpr qreal targetPixels = 3.0e6;
constexpr qreal maxScale = 3.0;

bool cancelAsked(void* data, int)
{
    auto* control = static_cast<TextRecognition::Control*>(data);
    return control && control->cancelled.load();
}

bool progressMade(tesseract::ETEXT_DESC* monitor, int, int, int, int)
{
    if (auto* control = static_cast<TextRecognition::Control*>(monitor->cancel_this))
        control->progress = codeShare + monitor->progress * (100 - codeShare) / 100;
    return true;
}

QString readText(const QImage& picture, const QStringList& languages,
                 TextRecognition::Control* control, QString* error)
{
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Warnings about the resolution or a quiet page are not the user's.
    api->SetVariable("debug_file", "/dev/null");
    const QByteArray folder = QFile::encodeName(RecognitionLanguages::dataFolder());
    const QByteArray langs = languages.join(QLatin1Char('+')).toUtf8();
    if (api->Init(folder.constData(), langs.constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        *error = text(QT_TRANSLATE_NOOP("TextRecognition",
                                        "The language data for text recognition could not be "
                                        "loaded from %1. Reinstall the Debian package %2."))
                     .arg(RecognitionLanguages::dataFolder(),
                          RecognitionLanguages::package(languages.value(0)));
        return QString();
    }
    api->SetPageSegMode(tesseract::PSM_AUTO);
    // Thresholds from each pixel's surroundings (Sauvola): text on a busy
    // background, where one threshold for the whole picture loses it.
    api->SetVariable("thresholding_method", "2");
    const qreal scale = TextRecognition::scaleFor(picture.size());
    QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    // Smooth scaling hands back a colour format: grey again afterwards.
    if (scale > 1.0)
        gray = gray.scaled(qRound(gray.width() * scale), qRound(gray.height() * scale),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_Grayscale8);
    api->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    api->SetSourceResolution(qRound(96 * scale));
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &cancelAsked;
    monitor.cancel_this = control;
    monitor.progress_callback2 = &progressMade;
    if (api->Recognize(control ? &monitor : nullptr) != 0)
        return QString();
    if (control && control->cancelled)
        return QString();
    const std::unique_ptr<char[]> utf8(api->GetUTF8Text());
    api->End();
    return utf8 ? QString::fromUtf8(utf8.get()) : QString();
}

} // namespace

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
    const QStringList use = RecognitionLanguages::usable(languages, &result.error);
    if (use.isEmpty())
        return result;
    result.text = readText(picture, use, control, &result.error);
    // Lines keep their breaks; the blank lines between blocks become one.
    result.text = result.text.trimmed();
    if (control && control->cancelled) {
        result.cancelled = true;
        result.text.clear();
    } else if (control) {
        control->progress = 100;
    }
    return result;
}
