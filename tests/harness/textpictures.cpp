// SPDX-License-Identifier: GPL-3.0-or-later
#include "textpictures.h"

#include <qrencode.h>

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QVector>
#include <algorithm>
#include <memory>

namespace TextPictures {

QImage busyBackground(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(250, 230, 200));
    gradient.setColorAt(0.5, QColor(200, 235, 250));
    gradient.setColorAt(1, QColor(235, 210, 245));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fixed seed makes each run draw the same picture for a given size.
    QRandomGenerator random(20261213);
    const auto light = [&random] {
        // Light, translucent colours: value 190–249, saturation 40–119, alpha 170.
        return QColor::fromHsv(random.bounded(360), 40 + random.bounded(80),
                               190 + random.bounded(60), 170);
    };
    // For example, 800×600 gives 480000 / 4000 + 20 = 140 shapes and 46 lines.
    const int shapes = size.width() * size.height() / 4000 + 20;
    for (int i = 0; i < shapes; ++i) {
        const QRect box(random.bounded(size.width()), random.bounded(size.height()),
                        10 + random.bounded(120), 10 + random.bounded(80));
        painter.setPen(Qt::NoPen);
        painter.setBrush(light());
        // Odd indices draw ellipses and even ones rectangles.
        if (i % 2)
            painter.drawEllipse(box);
        else
            painter.drawRect(box);
    }
    for (int i = 0; i < shapes / 3; ++i) {
        painter.setPen(QPen(QColor::fromHsv(random.bounded(360), 60, 170), 1));
        painter.drawLine(random.bounded(size.width()), random.bounded(size.height()),
                         random.bounded(size.width()), random.bounded(size.height()));
    }
    return image;
}

QImage text(const QStringList& lines, int pixelSize, Background background, int width)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    const int margin = pixelSize * 2;
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // A positive width fixes the image width, so longer lines are cut off at the edge. For
    // example, pixelSize 20 gives a margin of 40, and three lines at lineSpacing 24 give a height
    // of 72 + 80 = 152.
    const QSize size(width > 0 ? width : widest + 2 * margin,
                     lines.size() * metrics.lineSpacing() + 2 * margin);
    // Only Busy draws its own background; the other kinds start as an unfilled RGB32 image and are
    // filled just below.
    QImage image =
        background == Background::Busy ? busyBackground(size) : QImage(size, QImage::Format_RGB32);
    // The default dark ink serves the Busy and Plain backgrounds.
    QColor ink(25, 25, 35);
    if (background == Background::Plain) {
        image.fill(Qt::white);
    } else if (background == Background::Dark) {
        image.fill(QColor(0x1e, 0x1e, 0x1e));
        ink = QColor(0xd4, 0xd4, 0xd4);
    } else if (background == Background::Slide) {
        image.fill(QColor(0x1f, 0x4e, 0x9c));
        ink = Qt::white;
    }
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    // The first baseline lies one ascent below the top margin, so the tops of the first line sit
    // on the margin.
    int y = margin + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(margin, y, line);
        y += metrics.lineSpacing();
    }
    return image;
}

QImage qrCode(const QByteArray& data, int moduleSize)
{
    // Version 0 lets the library choose the smallest version that fits the data at level M; the
    // unique_ptr frees the code with QRcode_free.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(int(data.size()),
                          reinterpret_cast<const unsigned char*>(data.constData()), 0,
                          QR_ECLEVEL_M),
        QRcode_free);
    // A null image when the data cannot be encoded.
    if (!code)
        return QImage();
    // A white border of four modules on each side: a 21-module code at moduleSize 4 gives (21 + 8)
    // * 4 = 116 pixels.
    const int quiet = 4;
    const int side = (code->width + 2 * quiet) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + quiet) * moduleSize, (y + quiet) * moduleSize, moduleSize,
                                 moduleSize, Qt::black);
    return image;
}

QImage ean13(const QByteArray& twelveDigits, int moduleSize, int height)
{
    // Anything other than exactly twelve ASCII digits gives a null image.
    if (twelveDigits.size() != 12 || !std::all_of(twelveDigits.begin(), twelveDigits.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; }))
        return QImage();
    QByteArray digits = twelveDigits;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
    // The check digit uses weights 1 and 3 alternately from the first digit: a sum of 57 gives (10
    // - 7) % 10 = 3, and a sum of 60 gives 0 rather than 10.
    digits += char('0' + (10 - sum % 10) % 10);
    // The right half's codes; the left half's are their complements ("L")
    // or their mirror images ("G"), the first digit choosing which.
    static const char* const right[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                          "1001110", "1010000", "1000100", "1001000", "1110100"};
    static const char* const parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                           "LGGLLG", "LGGGLG", "LGLGLG", "LGLGGL", "LGGLGL"};
    // The bars are the start guard, digits 1–6, the centre guard, digits 7–12 and the end guard: 3
    // + 42 + 5 + 42 + 3 = 95 modules. Digit 0 is drawn by no bars of its own; it shows only
    // through the parity choice.
    QByteArray modules = "101";
    for (int i = 1; i <= 6; ++i) {
        const QByteArray r = right[digits[i] - '0'];
        QByteArray code = r;
        // The first digit picks the row of parity, and the position within the left half picks the
        // letter.
        if (parity[digits[0] - '0'][i - 1] == 'L')
            std::transform(code.begin(), code.end(), code.begin(),
                           [](char c) { return c == '1' ? '0' : '1'; });
        else
            std::reverse(code.begin(), code.end());
        modules += code;
    }
    modules += "01010";
    for (int i = 7; i <= 12; ++i)
        modules += right[digits[i] - '0'];
    modules += "101";
    // Eleven blank modules on the left and right, ten above and below; at moduleSize 2 the width
    // is (95 + 22) * 2 = 234.
    const int quiet = 11;
    QImage image((int(modules.size()) + 2 * quiet) * moduleSize, height + 2 * 10 * moduleSize,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < modules.size(); ++i)
        if (modules[i] == '1')
            painter.fillRect((quiet + i) * moduleSize, 10 * moduleSize, moduleSize, height,
                             Qt::black);
    return image;
}

double characterAccuracy(const QString& expected, const QString& got)
{
    // simplified() first, so differences only in whitespace do not count.
    const QString a = expected.simplified();
    const QString b = got.simplified();
    // An empty expected text scores 1 only when the result is empty too.
    if (a.isEmpty())
        return b.isEmpty() ? 1.0 : 0.0;
    // Edit distance kept in two rows, giving 1 − distance / expected length, floored at 0: "hello"
    // read as "hallo" has distance 1 and scores 0.8.
    QVector<int> previous(b.size() + 1);
    QVector<int> current(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(previous, current);
    }
    return std::max(0.0, 1.0 - double(previous[b.size()]) / a.size());
}

} // namespace TextPictures
