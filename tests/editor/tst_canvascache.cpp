// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas keeps the records in cached layers while it is shown. Whatever
// changes, its picture (on screen and exported) must stay the one drawn
// straight, up to rounding on antialiased edges.
#include "editor/editordocument.h"
#include "editor/maineditor.h"
#include "editor/textmetrics.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

// Compositing a layer rounds differently from drawing straight; anything
// more is a wrong picture.
constexpr int roundingTolerance = 2;

const QSize imageSize(400, 300);

QPixmap background(const QSize& size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 160));
    return QPixmap::fromImage(img);
}

// Every kind (highlighters multiply with the picture, redaction boxes take
// their blocks from it), texts of several sizes over and under shapes, half-transparent
// lines and rectangles, and a line without antialiasing in the middle of the
// stack (it switches antialiasing off for everything drawn after it).
QList<DrawObject> scene()
{
    QRandomGenerator rng(11);
    const DrawObject k;
    const int kinds[] = {k.KindLine,        k.KindText,     k.KindSquare,  k.KindArrow,
                         k.KindSquare,      k.KindPixelate, k.KindEllipse, k.KindPen,
                         k.KindHighlighter, k.KindStep};
    const QStringList texts{QStringLiteral("Ag"), QStringLiteral("step 1\nstep 2"),
                            QStringLiteral("x")};
    QList<DrawObject> records;
    for (int i = 0; i < 30; ++i) {
        DrawObject r;
        r.kind = kinds[i % 10];
        r.filled = i % 10 == 4;
        r.size = 2 + rng.bounded(9);
        r.color = QColor::fromHsv(rng.bounded(360), 220, 200);
        r.opacity = i % 3 == 0 ? 0.5f : 1.0f;
        r.antialiased = i != 12;
        r.x1 = 10 + rng.bounded(250);
        r.y1 = 10 + rng.bounded(200);
        r.x2 = r.x1 + rng.bounded(140);
        r.y2 = r.y1 + rng.bounded(90);
        if (r.kind == r.KindText) {
            r.size = 2 + i % 4;
            r.text = texts.at(i % texts.size());
            TextMetrics::measure(r);
        }
        // Strokes (a highlighter also as a box), steps on their centre.
        if (r.kind == r.KindPen || (r.kind == r.KindHighlighter && i % 20 != 8))
            r.path = QPolygon({QPoint(0, 0), QPoint(r.x2 - r.x1, (r.y2 - r.y1) / 3),
                               QPoint((r.x2 - r.x1) / 2, r.y2 - r.y1)});
        if (r.kind == r.KindStep) {
            r.x2 = r.x1;
            r.y2 = r.y1;
        }
        r.normalize(imageSize.width(), imageSize.height());
        records << r;
    }
    return records;
}

int worstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            worst = std::max({worst, std::abs(qRed(p[col]) - qRed(q[col])),
                              std::abs(qGreen(p[col]) - qGreen(q[col])),
                              std::abs(qBlue(p[col]) - qBlue(q[col]))});
    }
    return worst;
}

} // namespace

class TestCanvasCache : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pictureFollowsEveryChange();
    void changesDrawnInPlaceMatchAFullDraw();

private:
    void showImage(const QPixmap& image);
    QImage exported(MainEditor* canvas) const;
    // Cached and direct pictures, exported and grabbed from the widget.
    void verifySame(const char* step);

    EditorDocument* doc = nullptr;
    // Shown, with the layers; hidden, with caching off: the reference.
    MainEditor* cached = nullptr;
    MainEditor* direct = nullptr;
};

void TestCanvasCache::init()
{
    doc = new EditorDocument;
    cached = new MainEditor;
    direct = new MainEditor;
    direct->setRecordCaching(false);
    cached->setDocument(doc);
    direct->setDocument(doc);
    doc->screenImage = background(imageSize);
    doc->enterImage();
    doc->objects << scene();
    doc->pushHistory();
    showImage(doc->screenImage);
    cached->show();
    QVERIFY(QTest::qWaitForWindowExposed(cached));
}

void TestCanvasCache::cleanup()
{
    delete cached;
    delete direct;
    delete doc;
}

void TestCanvasCache::showImage(const QPixmap& image)
{
    for (MainEditor* canvas : {cached, direct}) {
        canvas->setPixmap(image);
        canvas->setMaximumSize(image.size());
        canvas->resize(image.size());
    }
}

QImage TestCanvasCache::exported(MainEditor* canvas) const
{
    QPixmap target = doc->isEmpty() ? background(imageSize) : doc->screenImage;
    canvas->exportTo(&target);
    return target.toImage();
}

void TestCanvasCache::verifySame(const char* step)
{
    const int onExport = worstDifference(exported(cached), exported(direct));
    QVERIFY2(
        onExport <= roundingTolerance,
        qPrintable(QStringLiteral("export after %1: %2").arg(QLatin1String(step)).arg(onExport)));
    const int onScreen = worstDifference(cached->grab().toImage(), direct->grab().toImage());
    QVERIFY2(
        onScreen <= roundingTolerance,
        qPrintable(QStringLiteral("screen after %1: %2").arg(QLatin1String(step)).arg(onScreen)));
}

void TestCanvasCache::pictureFollowsEveryChange()
{
    QList<DrawObject>& o = doc->objects;
    DrawObject& tool = *doc->toolState;
    const int w = imageSize.width();
    const int h = imageSize.height();
    const auto addOnTop = [&] {
        DrawObject r = o.at(4);
        r.color = Qt::darkGreen;
        r.moveBy(-20, 10, w, h);
        r.normalize(w, h);
        o.append(r);
    };
    const QList<QPair<const char*, std::function<void()>>> steps{
        {"the first paint", [] {}},
        {"a paint with nothing changed", [] {}},
        {"a record added on top", addOnTop},
        {"a colour changed in the middle", [&] { o[10].color = Qt::yellow; }},
        {"a selection", [&] { o[16].selected = true; }},
        {"a second selection higher up", [&] { o[20].selected = true; }},
        {"the second selection dropped", [&] { o[20].selected = false; }},
        {"a move of the selected record",
         [&] {
             o[16].moveBy(15, -12, w, h);
             o[16].normalize(w, h);
         }},
        {"a resize by a handle",
         [&] {
             o[16].setCorner(2, 300, 250);
             o[16].normalize(w, h);
         }},
        {"antialiasing off on the selected record", [&] { o[16].antialiased = false; }},
        {"half opacity on the selected record", [&] { o[16].opacity = 0.5f; }},
        {"the selection moved lower",
         [&] {
             o[16].selected = false;
             o[7].selected = true;
         }},
        {"a deselection", [&] { o[7].selected = false; }},
        {"a record added with the split kept", addOnTop},
        // The object in progress comes after the records and inherits the
        // antialiasing a record above the split switched off.
        {"a text being typed",
         [&] {
             tool.kind = tool.KindText;
             tool.size = 4;
             tool.color = Qt::red;
             tool.text = QStringLiteral("ab\ncd");
             tool.cursorPos = 4;
             tool.x1 = 30;
             tool.y1 = 40;
             tool.drawing = true;
         }},
        {"an arrow being drawn",
         [&] {
             tool.kind = tool.KindArrow;
             tool.cursorPos = -1;
             tool.x2 = 250;
             tool.y2 = 200;
         }},
        {"a crop rubber band over the records",
         [&] {
             tool.kind = tool.KindCrop;
             tool.x1 = 20;
             tool.y1 = 20;
         }},
        {"a change above the split",
         [&] {
             tool.drawing = false;
             o[25].filled = !o.at(25).filled;
         }},
        {"a restack", [&] { o.swapItemsAt(20, 21); }},
        {"a record removed low in the stack", [&] { o.removeAt(3); }},
        {"an older state shown", [&] { doc->historyIndex = 9; }},
        {"the newest state again", [&] { doc->historyIndex = -1; }},
        {"an undo", [&] { doc->undo(); }},
        {"a redo", [&] { doc->redo(); }},
        {"a smaller image",
         [&] {
             doc->screenImage = background(QSize(300, 200));
             showImage(doc->screenImage);
         }},
        {"the document emptied",
         [&] {
             doc->reset();
             showImage(doc->screenImage);
         }},
    };
    for (const auto& step : steps) {
        step.second();
        verifySame(step.first);
        if (QTest::currentTestFailed())
            return;
    }
}

// A change that keeps the records' count and painter states is drawn again
// only around the changed records; the picture must be the one the layers
// hold when drawn whole, up to rounding (a stale pixel of a record's old
// place, or a record over the area left out, is a larger difference).
void TestCanvasCache::changesDrawnInPlaceMatchAFullDraw()
{
    QList<DrawObject>& o = doc->objects;
    const int w = imageSize.width();
    const int h = imageSize.height();
    // Wide pens, square caps, records reaching the image's edges.
    for (int i = 0; i < o.size(); i += 4) {
        o[i].size = 9 + i % 4;
        o[i].roundCap = i % 8 != 0;
    }
    o[2].x1 = 0;
    o[2].y1 = 0;
    o[2].normalize(w, h);
    QRandomGenerator rng(5);
    const QStringList texts{QStringLiteral("W"), QStringLiteral("gjq\n\nMW"), QStringLiteral("ab")};
    using Change = std::function<void(DrawObject&)>;
    const QList<QPair<const char*, Change>> changes{
        {"colour", [&](DrawObject& r) { r.color = QColor::fromHsv(rng.bounded(360), 255, 255); }},
        {"move",
         [&](DrawObject& r) {
             r.moveBy(rng.bounded(-60, 61), rng.bounded(-60, 61), w, h);
             r.normalize(w, h);
         }},
        {"end point",
         [&](DrawObject& r) {
             r.x2 = rng.bounded(w);
             r.y2 = rng.bounded(h);
             if (r.kind == r.KindText)
                 TextMetrics::measure(r);
             r.normalize(w, h);
         }},
        {"pen size", [&](DrawObject& r) { r.size = rng.bounded(3, 13); }},
        {"fill", [&](DrawObject& r) { r.filled = !r.filled; }},
        {"text",
         [&](DrawObject& r) {
             r.text = texts.at(rng.bounded(texts.size()));
             TextMetrics::measure(r);
         }},
        {"caret", [&](DrawObject& r) { r.cursorPos = r.cursorPos < 0 ? 1 : -1; }},
    };
    MainEditor reference;
    reference.setDocument(doc);
    reference.setPixmap(doc->screenImage);
    reference.resize(imageSize);
    reference.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reference));
    for (int step = 0; step < 150; ++step) {
        const auto& change = changes.at(rng.bounded(changes.size()));
        const int index = rng.bounded(o.size());
        change.second(o[index]);
        if (step % 7 == 0) // two records at once, far apart
            changes.at(0).second(o[(index + o.size() / 2) % o.size()]);
        // The reference draws its layers whole.
        reference.setRecordCaching(false);
        reference.setRecordCaching(true);
        const int worst = worstDifference(exported(cached), exported(&reference));
        QVERIFY2(worst <= roundingTolerance,
                 qPrintable(QStringLiteral("step %1: %2 of record %3: %4")
                                .arg(step)
                                .arg(QLatin1String(change.first))
                                .arg(index)
                                .arg(worst)));
    }
    verifySame("the changes");
}

QTEST_MAIN(TestCanvasCache)
#include "tst_canvascache.moc"
