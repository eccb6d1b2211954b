// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/recognitionengine.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

using ScanCodes = void (*)(const QImage&, QStringList&);
using ReadText = bool (*)(const QImage&, int, const QByteArray&, const QByteArray&,
                          TextRecognition::Control*, QString&);

struct Engine {
    ScanCodes scanCodes = nullptr;
    ReadText readText = nullptr;
    QString error;
};

// Loaded once, by whichever thread reads first.
const Engine& engine()
{
    static const Engine loaded = [] {
        Engine e;
        QLibrary library(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                         QLatin1String(RecognitionEngine::fileName));
        if (library.load()) {
            e.scanCodes = reinterpret_cast<ScanCodes>(library.resolve("zorvane_scan_codes"));
            e.readText = reinterpret_cast<ReadText>(library.resolve("zorvane_read_text"));
        }
        if (!e.scanCodes || !e.readText) {
            e.error = QCoreApplication::translate("TextRecognition",
                                                  "The text reader %1 could not be loaded: %2")
                          .arg(library.fileName(), library.errorString());
        }
        return e;
    }();
    return loaded;
}

} // namespace

QString RecognitionEngine::loadError()
{
    return engine().error;
}

QStringList RecognitionEngine::scanCodes(const QImage& gray)
{
    QStringList texts;
    if (engine().scanCodes)
        engine().scanCodes(gray, texts);
    return texts;
}

bool RecognitionEngine::readText(const QImage& gray, int dpi, const QByteArray& folder,
                                 const QByteArray& langs, TextRecognition::Control* control,
                                 QString* text)
{
    text->clear();
    return engine().readText && engine().readText(gray, dpi, folder, langs, control, *text);
}
