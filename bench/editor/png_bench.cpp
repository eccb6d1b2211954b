// SPDX-License-Identifier: GPL-3.0-or-later
// PNG writing at 4K: Qt's own writer against PngEncoder at several levels,
// on a screenshot-like, a photo-like and a half-and-half picture. Prints time (median of 7),
// size against Qt's default, and whether the pixels read back unchanged.
#include "benchpictures.h"
#include "core/pngencoder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Runs the job seven times, timing each run in nanoseconds and converting to milliseconds. After
// sorting it returns element 3, the middle of the seven.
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

QImage halfAndHalf()
{
    QImage image = BenchPictures::screenLike(3840, 2160);
    // The QPainter is a temporary, so painting ends at the end of this statement, before the image
    // is returned. The photo covers the top 1080 of the 2160 rows.
    QPainter(&image).drawImage(0, 0, BenchPictures::photoLike(3840, 1080));
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const struct {
        const char* name;
        QImage image;
    } pictures[] = {{"screen-like 3840x2160", BenchPictures::screenLike(3840, 2160)},
                    {"photo-like 3840x2160", BenchPictures::photoLike(3840, 2160)},
                    {"half photo, half screen 3840x2160", halfAndHalf()}};
    for (const auto& picture : pictures) {
        QByteArray qtBytes;
        // Each run writes into qtBytes through a fresh buffer. The size printed and used for the
        // ratios comes from the bytes left by these runs.
        const double qtMs = medianMs([&] {
            QBuffer buffer(&qtBytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "png").write(picture.image);
        });
        std::printf("%s: Qt writer %.1f ms, %d bytes\n", picture.name, qtMs, qtBytes.size());
        for (int level : {1, 2, 3, 4}) {
            QByteArray ours;
            // The level is only passed to the PngEncoder constructor. The bytes from the last
            // timed run are the ones decoded and compared.
            const double ms = medianMs([&] { ours = PngEncoder(level).encode(picture.image); });
            QImage back;
            back.loadFromData(ours, "PNG");
            // Both sides are converted to RGB32 first, so a difference in storage format alone
            // does not count as a mismatch.
            const bool same = back.convertToFormat(QImage::Format_RGB32) ==
                              picture.image.convertToFormat(QImage::Format_RGB32);
            // A speed figure above 1 means faster than Qt's writer. A size of 0.900 means 10%
            // smaller than Qt's output.
            std::printf("  PngEncoder level %d: %.1f ms (%.2fx faster), size %.3f of Qt's, %s\n",
                        level, ms, qtMs / ms, double(ours.size()) / qtBytes.size(),
                        same ? "pixels equal" : "PIXELS DIFFER");
        }
    }
    return 0;
}
