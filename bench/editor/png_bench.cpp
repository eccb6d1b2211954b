// SPDX-License-Identifier: GPL-3.0-or-later
// PNG writing at 4K: Qt's own writer against PngEncoder at several levels,
// on a screenshot-like and a photo-like picture. Prints time (median of 7),
// size against Qt's default, and whether the pixels read back unchanged.
#include "pngencoder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QImage screenLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(32, 64, 128));
    sky.setColorAt(1, QColor(200, 220, 240));
    p.fillRect(image.rect(), sky);
    QRandomGenerator random(3);
    for (int i = 0; i < 40; ++i) {
        const QRect window(random.bounded(w - 600), random.bounded(h - 400), 600, 400);
        p.fillRect(window, QColor::fromRgb(random.generate() | 0xff000000));
        p.setPen(Qt::black);
        for (int line = 0; line < 18; ++line)
            p.drawText(
                window.adjusted(10, 10 + line * 20, -10, 0),
                QStringLiteral("Line %1 of window %2: some text as on a screen").arg(line).arg(i));
    }
    return image;
}

QImage photoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(random.bounded(24));
            row[x] =
                qRgb((x * 255 / w + n) & 255, (y * 255 / h + n) & 255, ((x + y) / 16 + n) & 255);
        }
    }
    return image;
}

double medianMs(const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const struct {
        const char* name;
        QImage image;
    } pictures[] = {{"screen-like 3840x2160", screenLike(3840, 2160)},
                    {"photo-like 3840x2160", photoLike(3840, 2160)}};
    for (const auto& picture : pictures) {
        QByteArray qtBytes;
        const double qtMs = medianMs([&] {
            QBuffer buffer(&qtBytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "png").write(picture.image);
        });
        std::printf("%s: Qt writer %.1f ms, %d bytes\n", picture.name, qtMs, qtBytes.size());
        for (int level : {1, 2, 3, 4}) {
            QByteArray ours;
            const double ms = medianMs([&] { ours = PngEncoder(level).encode(picture.image); });
            QImage back;
            back.loadFromData(ours, "PNG");
            const bool same = back.convertToFormat(QImage::Format_RGB32) ==
                              picture.image.convertToFormat(QImage::Format_RGB32);
            std::printf("  PngEncoder level %d: %.1f ms (%.2fx faster), size %.3f of Qt's, %s\n",
                        level, ms, qtMs / ms, double(ours.size()) / qtBytes.size(),
                        same ? "pixels equal" : "PIXELS DIFFER");
        }
    }
    return 0;
}
