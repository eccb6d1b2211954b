// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/codereader.h"

#include <zbar.h>

#include <QPoint>
#include <QVector>
#include <algorithm>

namespace {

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

} // namespace

QStringList CodeReader::read(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    QStringList texts = scan(gray);
    // Codes shown small on the screen (a module of one or two pixels) are
    // found once they are drawn larger.
    if (texts.isEmpty() && gray.width() * gray.height() <= 2000 * 2000)
        texts = scan(gray.scaled(gray.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return texts;
}
