// SPDX-License-Identifier: GPL-3.0-or-later
// The engines that read pictures, Tesseract (text) and ZBar (codes), with the
// libraries they bring. The program loads this plugin on first use: linked
// into it they would weigh on every idle process.
#include "recognition/textrecognition.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <zbar.h>

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <memory>
#include <mutex>

#define ZORVANE_ENGINE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool cancelAsked(void* data, int)
{
    auto* control = static_cast<TextRecognition::Control*>(data);
    return control && control->cancelled.load();
}

bool progressMade(tesseract::ETEXT_DESC* monitor, int, int, int, int)
{
    constexpr int codeShare = TextRecognition::Control::codeShare;
    if (auto* control = static_cast<TextRecognition::Control*>(monitor->cancel_this))
        control->progress = codeShare + monitor->progress * (100 - codeShare) / 100;
    return true;
}

struct Found {
    QPoint at;
    QString text;
};

QStringList scan(const QImage& gray)
{
    zbar::ImageScanner scanner;
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
    // GS1 DataBar is for goods at a till, not screens, and its decoder
    // reports every line of text it looks at on standard error.
    scanner.set_config(zbar::ZBAR_DATABAR, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_DATABAR_EXP, zbar::ZBAR_CFG_ENABLE, 0);
    // Rows of a QImage are padded to 4 bytes; ZBar wants them packed.
    QByteArray packed;
    packed.reserve(gray.width() * gray.height());
    for (int y = 0; y < gray.height(); ++y)
        packed.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
    zbar::Image image(unsigned(gray.width()), unsigned(gray.height()), "Y800", packed.constData(),
                      unsigned(packed.size()));
    if (scanner.scan(image) <= 0)
        return {};
    QVector<Found> found;
    for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol) {
        const std::string data = symbol->get_data();
        QPoint at;
        if (symbol->get_location_size() > 0)
            at = QPoint(symbol->get_location_x(0), symbol->get_location_y(0));
        const QString text = QString::fromUtf8(data.data(), int(data.size()));
        if (!text.isEmpty())
            found.append({at, text});
    }
    image.set_data(nullptr, 0);
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QStringList texts;
    for (const Found& f : found)
        if (!texts.contains(f.text))
            texts << f.text;
    return texts;
}

// The engine of the last reading, kept with the data it loaded: a second
// reading in the same languages skips loading them (most of a short
// reading's time). One is kept; a reading while it is in use makes its own.
class KeptEngine {
public:
    std::unique_ptr<tesseract::TessBaseAPI> take(const QByteArray& folder, const QByteArray& langs)
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (!api || folder != keptFolder || langs != keptLangs)
            return nullptr;
        return std::move(api);
    }
    void giveBack(std::unique_ptr<tesseract::TessBaseAPI> engine, const QByteArray& folder,
                  const QByteArray& langs)
    {
        // What it read is dropped; the loaded languages stay.
        engine->Clear();
        const std::lock_guard<std::mutex> hold(lock);
        api = std::move(engine);
        keptFolder = folder;
        keptLangs = langs;
    }
    void release()
    {
        std::unique_ptr<tesseract::TessBaseAPI> freed;
        const std::lock_guard<std::mutex> hold(lock);
        freed = std::move(api);
    }

private:
    std::mutex lock;
    std::unique_ptr<tesseract::TessBaseAPI> api;
    QByteArray keptFolder;
    QByteArray keptLangs;
};

KeptEngine kept;

std::unique_ptr<tesseract::TessBaseAPI> engineFor(const QByteArray& folder,
                                                  const QByteArray& langs)
{
    if (auto api = kept.take(folder, langs))
        return api;
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Warnings about the resolution or a quiet page are not the user's.
    api->SetVariable("debug_file", "/dev/null");
    if (api->Init(folder.constData(), langs.constData(), tesseract::OEM_LSTM_ONLY) != 0)
        return nullptr;
    api->SetPageSegMode(tesseract::PSM_AUTO);
    // Thresholds from each pixel's surroundings (Sauvola): text on a busy
    // background, where one threshold for the whole picture loses it.
    api->SetVariable("thresholding_method", "2");
    return api;
}

} // namespace

// Frees the kept engine and its language data (the program calls it when
// it has not read for a while).
ZORVANE_ENGINE_EXPORT void zorvane_release_engine()
{
    kept.release();
}

// The codes of a grey picture, top to bottom.
ZORVANE_ENGINE_EXPORT void zorvane_scan_codes(const QImage& gray, QStringList& texts)
{
    texts = scan(gray);
}

// The text of a grey picture at dpi in langs ("eng+deu") from the trained
// data in folder; false when the data cannot be loaded.
ZORVANE_ENGINE_EXPORT bool zorvane_read_text(const QImage& gray, int dpi, const QByteArray& folder,
                                             const QByteArray& langs,
                                             TextRecognition::Control* control, QString& text)
{
    auto api = engineFor(folder, langs);
    if (!api)
        return false;
    api->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    api->SetSourceResolution(dpi);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &cancelAsked;
    monitor.cancel_this = control;
    monitor.progress_callback2 = &progressMade;
    text.clear();
    const bool read = api->Recognize(control ? &monitor : nullptr) == 0 &&
                      !(control && control->cancelled);
    if (read) {
        const std::unique_ptr<char[]> utf8(api->GetUTF8Text());
        if (utf8)
            text = QString::fromUtf8(utf8.get());
    }
    kept.giveBack(std::move(api), folder, langs);
    return true;
}
