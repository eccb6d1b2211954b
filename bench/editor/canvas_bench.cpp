// SPDX-License-Identifier: GPL-3.0-or-later
// Canvas repaint speed: 1000 mixed records (lines, arrows, rectangles, filled
// rectangles, texts) over a 1920 x 1080 picture. A full repaint is a repaint
// of the shown canvas with the export pass on (the objects drawn on screen and
// again into a picture), median of 20:
//   Warm    nothing changed since the last paint (cached layers composited);
//   Cold    the first paint after a change of the bottom record;
//   Direct  with the layer cache off: every record stroked in both passes.
// The same figures for 1000 records of every kind (the five above and
// redaction boxes, ellipses, pen strokes, numbered steps, outlined and boxed
// texts), with and without highlighters: a highlighter multiplies with the
// picture, which a transparent layer cannot hold, so with one the canvas
// draws every record straight. Last, pixelating a 4K area.
// Then the interactive paints (on screen only): one record of the 1000,
// selected in the middle of the stack, moved by a pixel per paint; and a new
// shape being dragged over the unchanged records. Before the figures, how far
// the cached picture is from the one drawn straight. Also the cost of
// building a text's font and metrics per paint against the cached ones.
#include "editor/editordocument.h"
#include "editor/maineditor.h"
#include "editor/pixelate.h"
#include "editor/textmetrics.h"

#include <QApplication>
#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int imageWidth = 1920;
constexpr int imageHeight = 1080;
constexpr int recordCount = 1000;

const QStringList words{QStringLiteral("look here"), QStringLiteral("bug"),
                        QStringLiteral("step 1\nstep 2"), QStringLiteral("42"),
                        QStringLiteral("click this button")};

// Which records a scene holds.
enum class Mix { Classic, EveryKind, EveryKindButHighlighter };

QVector<int> kindsOf(Mix mix)
{
    const DrawObject k;
    QVector<int> kinds{k.KindLine, k.KindArrow, k.KindSquare, k.KindSquare, k.KindText};
    if (mix == Mix::Classic)
        return kinds;
    kinds << k.KindPixelate << k.KindEllipse << k.KindPen << k.KindStep << k.KindText;
    if (mix == Mix::EveryKind)
        kinds << k.KindHighlighter;
    return kinds;
}

void fill(EditorDocument& doc, Mix mix = Mix::Classic)
{
    QPixmap picture(imageWidth, imageHeight);
    picture.fill(QColor(230, 230, 240));
    doc.screenImage = picture;
    doc.enterImage();
    QRandomGenerator rng(7);
    const QVector<int> kinds = kindsOf(mix);
    for (int i = 0; i < recordCount; ++i) {
        DrawObject r;
        r.kind = kinds[i % kinds.size()];
        r.filled = i % kinds.size() == 3;
        // The second text of the later kinds is outlined or boxed.
        r.textStyle = i % kinds.size() == 9 ? 1 + i % 2 : 0;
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
        if (r.kind == r.KindPen || r.kind == r.KindHighlighter) {
            for (int p = 0; p < 24; ++p)
                r.path << QPoint(p * (r.x2 - r.x1) / 24, rng.bounded(std::max(1, r.y2 - r.y1)));
        }
        if (r.kind == r.KindStep) {
            r.x2 = r.x1;
            r.y2 = r.y1;
        }
        r.normalize(imageWidth, imageHeight);
        doc.objects.append(r);
    }
    doc.pushHistory();
}

struct Scene {
    explicit Scene(Mix mix = Mix::Classic)
    {
        fill(doc, mix);
        canvas.setDocument(&doc);
        canvas.setPixmap(doc.screenImage);
        canvas.setMaximumSize(doc.screenImage.size());
        canvas.resize(doc.screenImage.size());
        canvas.show();
        QApplication::processEvents();
        target = doc.screenImage;
    }
    // The canvas repainted with the export pass into target.
    void repaintWithExport()
    {
        DrawObject& tool = *doc.toolState;
        tool.exportTarget = &target;
        tool.exportPending = true;
        canvas.repaint();
        tool.exportPending = false;
    }
    EditorDocument doc;
    MainEditor canvas;
    QPixmap target;
};

// Live between the application's construction and destruction.
Scene* theScene = nullptr;
Scene* everyKindScene = nullptr;
Scene* noHighlighterScene = nullptr;

Scene& scene()
{
    return *theScene;
}

void warm(benchmark::State& state, Scene& s)
{
    s.repaintWithExport();
    for (auto _ : state)
        s.repaintWithExport();
}

// The first paint after the bottom record changed.
void cold(benchmark::State& state, Scene& s)
{
    for (auto _ : state) {
        DrawObject& bottom = s.doc.objects[1];
        bottom.color = bottom.color == Qt::black ? Qt::darkBlue : Qt::black;
        s.repaintWithExport();
    }
}

void BM_EveryKindWarm(benchmark::State& state)
{
    warm(state, *everyKindScene);
}

void BM_EveryKindCold(benchmark::State& state)
{
    cold(state, *everyKindScene);
}

void BM_EveryKindButHighlighterWarm(benchmark::State& state)
{
    warm(state, *noHighlighterScene);
}

void BM_EveryKindButHighlighterCold(benchmark::State& state)
{
    cold(state, *noHighlighterScene);
}

void BM_Pixelate4K(benchmark::State& state)
{
    QImage picture(3840, 2160, QImage::Format_RGB32);
    QRandomGenerator rng(3);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = rng.generate() | 0xff000000u;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Pixelate::blocks(picture, picture.rect(), Pixelate::minimumBlock));
}

void BM_RepaintWithExportWarm(benchmark::State& state)
{
    warm(state, scene());
}

void BM_RepaintWithExportCold(benchmark::State& state)
{
    // Everything above the changed record is drawn again.
    cold(state, scene());
}

void BM_RepaintWithExportDirect(benchmark::State& state)
{
    Scene& s = scene();
    s.canvas.setRecordCaching(false);
    for (auto _ : state)
        s.repaintWithExport();
    s.canvas.setRecordCaching(true);
}

void BM_ExportOnlyWarm(benchmark::State& state)
{
    Scene& s = scene();
    s.canvas.exportTo(&s.target);
    for (auto _ : state)
        s.canvas.exportTo(&s.target);
}

void BM_MoveOneAmong1000(benchmark::State& state)
{
    Scene& s = scene();
    const int moved = recordCount / 2;
    s.doc.objects[moved].selected = true;
    s.canvas.repaint();
    int step = 1;
    for (auto _ : state) {
        DrawObject& r = s.doc.objects[moved];
        r.moveBy(step, step, imageWidth, imageHeight);
        r.normalize(imageWidth, imageHeight);
        step = -step;
        s.canvas.repaint();
    }
    s.doc.objects[moved].selected = false;
}

void BM_DragNewShape(benchmark::State& state)
{
    Scene& s = scene();
    DrawObject& tool = *s.doc.toolState;
    tool.kind = tool.KindArrow;
    tool.size = 7;
    tool.color = Qt::red;
    tool.x1 = 200;
    tool.y1 = 200;
    tool.drawing = true;
    s.canvas.repaint();
    int x = 600;
    for (auto _ : state) {
        tool.x2 = x;
        tool.y2 = 500;
        x = x == 600 ? 601 : 600;
        s.canvas.repaint();
    }
    tool.drawing = false;
    tool.kind = tool.KindNone;
}

// Largest difference of one colour channel between the cached and the direct
// picture of the scene, and how many pixels differ at all.
void reportCachedAgainstDirect(Scene& s, const char* name)
{
    QPixmap cached = s.doc.screenImage;
    s.canvas.exportTo(&cached);
    s.canvas.setRecordCaching(false);
    QPixmap direct = s.doc.screenImage;
    s.canvas.exportTo(&direct);
    s.canvas.setRecordCaching(true);
    const QImage a = cached.toImage().convertToFormat(QImage::Format_RGB32);
    const QImage b = direct.toImage().convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])),
                                    std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            worst = std::max(worst, d);
            differing += d > 0;
        }
    }
    std::printf("%s, cached against direct picture: largest channel difference %d, %ld of %d "
                "pixels differ\n",
                name, worst, differing, a.width() * a.height());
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

BENCHMARK(BM_RepaintWithExportWarm) MEDIAN_OF_20;
BENCHMARK(BM_RepaintWithExportCold) MEDIAN_OF_20;
BENCHMARK(BM_RepaintWithExportDirect) MEDIAN_OF_20;
BENCHMARK(BM_ExportOnlyWarm) MEDIAN_OF_20;
BENCHMARK(BM_MoveOneAmong1000) MEDIAN_OF_20;
BENCHMARK(BM_DragNewShape) MEDIAN_OF_20;
BENCHMARK(BM_TextFontBuiltPerPaint) MEDIAN_OF_20;
BENCHMARK(BM_TextFontCached) MEDIAN_OF_20;
BENCHMARK(BM_EveryKindWarm) MEDIAN_OF_20;
BENCHMARK(BM_EveryKindCold) MEDIAN_OF_20;
BENCHMARK(BM_EveryKindButHighlighterWarm) MEDIAN_OF_20;
BENCHMARK(BM_EveryKindButHighlighterCold) MEDIAN_OF_20;
BENCHMARK(BM_Pixelate4K) MEDIAN_OF_20;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("Canvas: %d records over %dx%d on platform %s; target <= 8 ms per repaint\n",
                recordCount, imageWidth, imageHeight, qPrintable(QGuiApplication::platformName()));
    benchmark::Initialize(&argc, argv);
    theScene = new Scene;
    everyKindScene = new Scene(Mix::EveryKind);
    noHighlighterScene = new Scene(Mix::EveryKindButHighlighter);
    reportCachedAgainstDirect(*theScene, "Five kinds");
    reportCachedAgainstDirect(*everyKindScene, "Every kind");
    benchmark::RunSpecifiedBenchmarks();
    delete noHighlighterScene;
    delete everyKindScene;
    delete theScene;
    return 0;
}
