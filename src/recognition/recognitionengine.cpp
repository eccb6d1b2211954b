// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/recognitionengine.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTimer>

namespace {

using ScanCodes = void (*)(const QImage&, QStringList&);
using ReadText = bool (*)(const QImage&, int, const QByteArray&, const QByteArray&,
                          TextRecognition::Control*, QString&);
using Release = void (*)();

// The engine the plugin keeps after a reading (with its language data, tens
// of megabytes) is freed after this long without one.
constexpr int idleMs = 60000;

struct Engine {
    ScanCodes scanCodes = nullptr;
    ReadText readText = nullptr;
    Release release = nullptr;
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
            e.release = reinterpret_cast<Release>(library.resolve("zorvane_release_engine"));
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

// (Re)starts the idle time on the program's own thread (readings run on
// others).
void releaseWhenIdle()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !engine().release)
        return;
    // Freed before the program ends too: the engine's language data sits in
    // the reading library's own caches, which are gone once the program's
    // static objects are destroyed.
    static const bool freedAtExit = [] {
        qAddPostRoutine([] { engine().release(); });
        return true;
    }();
    Q_UNUSED(freedAtExit)
    QMetaObject::invokeMethod(
        app,
        [] {
            static QTimer* idle = [] {
                auto* timer = new QTimer(qApp);
                timer->setSingleShot(true);
                timer->setInterval(idleMs);
                QObject::connect(timer, &QTimer::timeout, [] { engine().release(); });
                return timer;
            }();
            idle->start();
        },
        Qt::QueuedConnection);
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
    if (!engine().readText)
        return false;
    const bool loaded = engine().readText(gray, dpi, folder, langs, control, *text);
    releaseWhenIdle();
    return loaded;
}
