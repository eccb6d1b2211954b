// SPDX-License-Identifier: GPL-3.0-or-later
// Prints how long reading takes: a 1920x1080 page of text and a 600x200
// region (the first reading, which loads the languages, then the median of
// the next ones, which find them loaded), a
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

// The first reading's time, then the median of the rest.
struct Times {
    double first = 0;
    double next = 0;
};

Times readingMs(const QImage& picture, const QStringList& languages, int runs)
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
    Times t;
    t.first = times.front();
    std::sort(times.begin() + 1, times.end());
    t.next = times[1 + (times.size() - 1) / 2];
    return t;
}

void print(const char* what, const Times& t)
{
    std::printf("%-30s first %6.0f ms, next %6.0f ms\n", what, t.first, t.next);
}

} // namespace

int main(int argc, char* argv[])
{
    // The same thread limit as the program itself sets before the engine
    // loads; without it the engine's threads spin against each other and
    // the figures say nothing about the program.
    if (qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT") &&
        qEnvironmentVariableIsEmpty("OMP_NUM_THREADS"))
        qputenv("OMP_THREAD_LIMIT", "1");
    QApplication app(argc, argv);
    const QStringList eng{QStringLiteral("eng")};
    const QStringList three{QStringLiteral("rus"), QStringLiteral("deu"), QStringLiteral("eng")};
    const QImage page = pageOfText(QSize(1920, 1080), 16);
    const QImage region = pageOfText(QSize(600, 200), 14);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Each row changes the languages, so its first reading loads them.
    print("page 1920x1080, eng:", readingMs(page, eng, 4));
    print("page 1920x1080, rus+deu+eng:", readingMs(page, three, 4));
    print("region 600x200, eng:", readingMs(region, eng, 6));
    print("region 600x200, rus+deu+eng:", readingMs(region, three, 6));
    const QImage dark = pageOfText(QSize(1920, 1080), 16, TextPictures::Background::Dark);
    print("dark page 1920x1080, eng:", readingMs(dark, eng, 4));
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
