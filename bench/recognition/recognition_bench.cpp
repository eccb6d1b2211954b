// SPDX-License-Identifier: GPL-3.0-or-later
// Prints how long reading takes: a 1920x1080 page of text and a 600x200
// region (median of several runs, language data loading included), a
// dark-theme page, what finding light text on dark grounds costs of that,
// and the longest gap between the GUI thread's timer ticks while a page is
// read on the worker thread.
#include "recognition/textpolarity.h"
#include "recognition/textrecognition.h"
#include "recognition/textrecognizer.h"
#include "textpictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QImage pageOfText(const QSize& size, int pixelSize,
                  TextPictures::Background background = TextPictures::Background::Plain)
{
    QStringList lines;
    const int count = size.height() / (pixelSize * 3 / 2) - 2;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1. The screenshot tool reads this line of text on the user's "
                                "own machine, with nothing sent anywhere at all.")
                     .arg(i + 1);
    QImage text = TextPictures::text(lines, pixelSize, background, size.width());
    return text.copy(QRect(QPoint(0, 0), size));
}

// The polarity pass alone on the grey page.
double polarityMs(const QImage& picture, int runs)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QImage turned = TextPolarity::darkOnLight(gray);
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (turned.isNull())
            std::fprintf(stderr, "no picture\n");
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double medianMs(const QImage& picture, const QStringList& languages, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const RecognitionResult result = TextRecognition::run(picture, languages);
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (!result.error.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(result.error));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList eng{QStringLiteral("eng")};
    const QStringList three{QStringLiteral("rus"), QStringLiteral("deu"), QStringLiteral("eng")};
    const QImage page = pageOfText(QSize(1920, 1080), 16);
    const QImage region = pageOfText(QSize(600, 200), 14);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("page 1920x1080, eng:          %8.0f ms\n", medianMs(page, eng, 3));
    std::printf("page 1920x1080, rus+deu+eng:  %8.0f ms\n", medianMs(page, three, 3));
    std::printf("region 600x200, eng:          %8.0f ms\n", medianMs(region, eng, 5));
    std::printf("region 600x200, rus+deu+eng:  %8.0f ms\n", medianMs(region, three, 5));
    const QImage dark = pageOfText(QSize(1920, 1080), 16, TextPictures::Background::Dark);
    std::printf("dark page 1920x1080, eng:     %8.0f ms\n", medianMs(dark, eng, 3));
    std::printf("of that, dark grounds found:  %8.1f ms (light page: %.1f ms)\n",
                polarityMs(dark, 9), polarityMs(page, 9));

    // The GUI thread ticks every 5 ms while the worker reads the page.
    TextRecognizer reader;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (ticks++ > 0)
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    QEventLoop loop;
    QObject::connect(&reader, &TextRecognizer::finished, &loop, &QEventLoop::quit);
    QElapsedTimer total;
    total.start();
    tick.start();
    sinceTick.start();
    reader.recognize(page, three);
    loop.exec();
    tick.stop();
    std::printf("GUI thread while reading the page (%lld ms): longest gap between 5 ms ticks "
                "%.1f ms over %d ticks\n",
                total.elapsed(), longestGap / 1e6, ticks);
    return 0;
}
