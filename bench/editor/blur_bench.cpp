// SPDX-License-Identifier: GPL-3.0-or-later
// Blur tool speed: the optimised blur against the plain reference on the
// whole of a 1920 x 1080 and a 3840 x 2160 picture, one blur per repetition,
// median of 20. Prints the figures and whether both results are identical.
#include "editor/blur.h"
#include "blurreference.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

// Each picture is built once per height and cached in a function-local static map, so both
// benchmarks and the check in main blur the same pixels. The width is height * 16 / 9, so 1080
// gives 1920 and 2160 gives 3840. The returned reference stays valid because std::map does not
// move its nodes when more are inserted.
const QImage& picture(int height)
{
    static std::map<int, QImage> pictures;
    QImage& img = pictures[height];
    // operator[] default-constructs a null QImage, so this branch runs only on the first call for
    // a height.
    if (img.isNull()) {
        const int width = height * 16 / 9;
        img = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        // Seeded with the height, so every run and both blur functions see the same random pixels
        // for that size.
        QRandomGenerator rng(height);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            // The alpha is forced to 0xff before premultiplying, so every pixel is opaque and
            // valid for the premultiplied format.
            for (int x = 0; x < width; ++x)
                line[x] = qPremultiply(rng.generate() | 0xff000000u);
        }
    }
    return img;
}

void BM_BlurReference(benchmark::State& state)
{
    const QImage& img = picture(int(state.range(0)));
    for (auto _ : state) {
        QImage out = BlurReference::blur(img, img.rect(), 10, false);
        // Touching the result's bits keeps the compiler from discarding the blur as unused.
        benchmark::DoNotOptimize(out.constBits());
    }
}

void BM_Blur(benchmark::State& state)
{
    const QImage& img = picture(int(state.range(0)));
    for (auto _ : state) {
        QImage out = blurImage(img, img.rect(), 10, false);
        benchmark::DoNotOptimize(out.constBits());
    }
}

// Both benchmarks run at heights 1080 and 2160. Each repetition is exactly one blur, timed in
// wall-clock milliseconds, and only the aggregates of the 20 repetitions are reported. The
// argument becomes the "/1080" or "/2160" suffix of the run name that main looks up.
#define BLUR_RUNS                                                                                  \
    ->Arg(1080)                                                                                    \
        ->Arg(2160)                                                                                \
        ->Iterations(1)                                                                            \
        ->Repetitions(20)                                                                          \
        ->ReportAggregatesOnly(true)                                                               \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()
BENCHMARK(BM_BlurReference) BLUR_RUNS;
BENCHMARK(BM_Blur) BLUR_RUNS;

// Keeps the medians for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians; // "function/arg" -> ms

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Only the median aggregate is kept. Its key, such as "BM_Blur/1080", must match the
            // strings built in main.
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime();
        }
        // Forwarding to the base reporter keeps the usual console table alongside the summary.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nBlur of the whole picture, radius 10, median of 20:\n");
    for (int height : {1080, 2160}) {
        const QImage& img = picture(height);
        const bool identical = blurImage(img, img.rect(), 10, false) ==
                               BlurReference::blur(img, img.rect(), 10, false);
        const std::string arg = std::to_string(height);
        // If a benchmark was filtered out, operator[] inserts and returns 0. The fast > 0 test
        // then prints a ratio of 0 instead of dividing by zero.
        const double ref = reporter.medians["BM_BlurReference/" + arg];
        const double fast = reporter.medians["BM_Blur/" + arg];
        std::printf("  %4d x %4d: reference %8.2f ms, blur %8.2f ms, %5.2fx faster, %s\n",
                    img.width(), img.height(), ref, fast, fast > 0 ? ref / fast : 0.0,
                    identical ? "bit-identical" : "DIFFERENT OUTPUT");
    }
    benchmark::Shutdown();
    return 0;
}
