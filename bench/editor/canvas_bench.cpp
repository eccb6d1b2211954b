// SPDX-License-Identifier: GPL-3.0-or-later
// Canvas repaint speed: 1000 mixed records (lines, arrows, rectangles, filled
// rectangles, texts) over a 1920 x 1080 picture. One repetition is a full
// repaint of the shown canvas with the export pass on (the objects drawn on
// screen and again into a picture), median of 20. Also the cost of building
// a text's font and metrics per paint against the cached ones.
#include "editordocument.h"
#include "maineditor.h"
#include "textmetrics.h"

#include <QApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int imageWidth = 1920;
constexpr int imageHeight = 1080;
constexpr int recordCount = 1000;

const QStringList words{QStringLiteral("look here"), QStringLiteral("bug"),
                        QStringLiteral("step 1\nstep 2"), QStringLiteral("42"),
                        QStringLiteral("click this button")};

void fill(EditorDocument& doc)
{
    QPixmap picture(imageWidth, imageHeight);
    picture.fill(QColor(230, 230, 240));
    doc.screenImage = picture;
    doc.enterImage();
    QRandomGenerator rng(7);
    const DrawObject k;
    const int kinds[] = {k.KindLine, k.KindArrow, k.KindSquare, k.KindSquare, k.KindText};
    for (int i = 0; i < recordCount; ++i) {
        DrawObject r;
        r.kind = kinds[i % 5];
        r.filled = i % 5 == 3;
        r.size = 3 + rng.bounded(10);
        r.color = QColor::fromHsv(rng.bounded(360), 200, 220);
        r.x1 = rng.bounded(imageWidth - 300);
        r.y1 = rng.bounded(imageHeight - 200);
        r.x2 = r.x1 + rng.bounded(300);
        r.y2 = r.y1 + rng.bounded(200);
        if (r.kind == r.KindText) {
            r.text = words.at(rng.bounded(words.size()));
            TextMetrics::measure(r);
        }
        r.normalize(imageWidth, imageHeight);
        doc.objects.append(r);
    }
    doc.pushHistory();
}

struct Scene {
    Scene()
    {
        fill(doc);
        canvas.setDocument(&doc);
        canvas.setPixmap(doc.screenImage);
        canvas.setMaximumSize(doc.screenImage.size());
        canvas.resize(doc.screenImage.size());
        canvas.show();
        QApplication::processEvents();
        target = doc.screenImage;
    }
    EditorDocument doc;
    MainEditor canvas;
    QPixmap target;
};

// Lives between the application's construction and destruction.
Scene* theScene = nullptr;

Scene& scene()
{
    return *theScene;
}

void BM_CanvasRepaintWithExport(benchmark::State& state)
{
    Scene& s = scene();
    DrawObject& tool = *s.doc.toolState;
    for (auto _ : state) {
        tool.exportTarget = &s.target;
        tool.exportPending = true;
        s.canvas.repaint();
        tool.exportPending = false;
    }
}

void BM_ExportOnly(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        s.canvas.exportTo(&s.target);
}

// What each text of a paint costs when its font and metrics are built anew.
void BM_TextFontBuiltPerPaint(benchmark::State& state)
{
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < recordCount / 5; ++i) {
            QFont f(QStringLiteral("monospace"));
            f.setPixelSize(5 * (3 + i % 10));
            f.setWeight(75);
            f.setStyleStrategy(QFont::PreferAntialias);
            QFontMetrics fm(f);
            sum += fm.height() + fm.horizontalAdvance(words.at(i % words.size()));
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_TextFontCached(benchmark::State& state)
{
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < recordCount / 5; ++i) {
            const QFontMetrics& fm = TextMetrics::metrics(3 + i % 10);
            sum += fm.height() + fm.horizontalAdvance(words.at(i % words.size()));
        }
        benchmark::DoNotOptimize(sum);
    }
}

#define MEDIAN_OF_20                                                                               \
    ->Repetitions(20)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->Iterations(5)

BENCHMARK(BM_CanvasRepaintWithExport) MEDIAN_OF_20;
BENCHMARK(BM_ExportOnly) MEDIAN_OF_20;
BENCHMARK(BM_TextFontBuiltPerPaint) MEDIAN_OF_20;
BENCHMARK(BM_TextFontCached) MEDIAN_OF_20;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("Canvas: %d records over %dx%d on platform %s; target <= 8 ms per repaint\n",
                recordCount, imageWidth, imageHeight, qPrintable(QGuiApplication::platformName()));
    benchmark::Initialize(&argc, argv);
    theScene = new Scene;
    benchmark::RunSpecifiedBenchmarks();
    delete theScene;
    return 0;
}
