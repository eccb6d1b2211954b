// SPDX-License-Identifier: GPL-3.0-or-later
// What the canvas draws, checked on the pixels of an export.
#include "testrecords.h"
#include "editor/editordocument.h"
#include "editor/maineditor.h"
#include "editor/textmetrics.h"

#include <QtTest>

namespace {

const QColor paper(Qt::white);

DrawObject record(int kind, int x1, int y1, int x2, int y2, const QColor& color = Qt::black)
{
    return TestRecords::record(kind, x1, y1, x2, y2, color, 3);
}

bool isPaper(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y) == paper;
}

bool isDark(const QImage& img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return c.red() < 100 && c.green() < 100 && c.blue() < 100;
}

// Grey to black, as a thin antialiased black pen leaves it (red text is not).
bool isInk(const QImage& img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    const int hi = std::max({c.red(), c.green(), c.blue()});
    const int lo = std::min({c.red(), c.green(), c.blue()});
    return hi < 170 && hi - lo < 40;
}

int darkIn(const QImage& img, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += isInk(img, x, y) ? 1 : 0;
    return n;
}

// QTest::toString hands over a new[] string; this one frees itself.
QString pointText(const QPoint& p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

} // namespace

class TestMainEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void handlesOfSelectedRecords();
    void arrowHead();
    void rectangleInProgressNeedsArea();
    void rubberBandInvertsTheImage();
    void olderStateDrawsOnlyItsRecords();
    void exportPassFollowsThePaint();
    void caretAndFrameWhileTyping();
    void filledRectangle();
    void clippedRecordsDrawOnlyTheirKeptPart();

private:
    QImage render();

    EditorDocument* doc = nullptr;
    MainEditor* canvas = nullptr;
    const DrawObject kinds{};
};

void TestMainEditor::init()
{
    doc = new EditorDocument;
    canvas = new MainEditor;
    canvas->setDocument(doc);
    doc->screenImage = QPixmap(300, 200);
    doc->screenImage.fill(paper);
    doc->enterImage();
    canvas->setPixmap(doc->screenImage);
    canvas->resize(300, 200);
}

void TestMainEditor::cleanup()
{
    delete canvas;
    delete doc;
}

QImage TestMainEditor::render()
{
    QPixmap target(300, 200);
    target.fill(paper);
    canvas->exportTo(&target);
    return target.toImage();
}

void TestMainEditor::handlesOfSelectedRecords()
{
    DrawObject box = record(kinds.KindSquare, 50, 40, 150, 120);
    DrawObject line = record(kinds.KindLine, 200, 160, 280, 160);
    doc->objects << box << line;
    QImage plain = render();
    const QList<QPoint> boxOut{{46, 36}, {154, 124}, {154, 36}, {46, 124}};
    const QList<QPoint> lineOut{{196, 156}, {284, 156}};
    for (const QPoint& p : boxOut + lineOut)
        QVERIFY2(isPaper(plain, p.x(), p.y()), qPrintable(pointText(p)));

    doc->objects[1].selected = true;
    doc->objects[2].selected = true;
    QImage marked = render();
    // A handle disc at every corner of the rectangle and at both line ends...
    for (const QPoint& p : boxOut + lineOut)
        QVERIFY2(!isPaper(marked, p.x(), p.y()), qPrintable(pointText(p)));
    // ...and nowhere else.
    for (const QPoint& p : QList<QPoint>{{100, 35}, {45, 80}, {240, 155}})
        QVERIFY2(isPaper(marked, p.x(), p.y()), qPrintable(pointText(p)));
    const QColor fill = marked.pixelColor(46, 36);
    QVERIFY(fill.blue() > fill.red()); // the bluish grey of the handle brush
}

void TestMainEditor::arrowHead()
{
    doc->objects << record(kinds.KindArrow, 100, 100, 200, 100);
    const QImage img = render();
    QVERIFY(isDark(img, 150, 100)); // shaft
    // The strokes run from the head (200,100) back by 20 at 25 degrees:
    // ends near (181.9, 91.5) and (181.9, 108.5).
    for (const QPoint& p : QList<QPoint>{{191, 96}, {191, 104}, {184, 93}, {184, 107}})
        QVERIFY2(isDark(img, p.x(), p.y()), qPrintable(pointText(p)));
    // Fixed length, on the head side only.
    for (const QPoint& p : QList<QPoint>{{175, 88}, {175, 112}, {110, 92}, {110, 108}, {205, 96}})
        QVERIFY2(isPaper(img, p.x(), p.y()), qPrintable(pointText(p)));
}

void TestMainEditor::rectangleInProgressNeedsArea()
{
    DrawObject& tool = *doc->toolState;
    tool = record(kinds.KindSquare, 50, 50, 150, 50);
    tool.drawing = true;
    const QImage none = render();
    QCOMPARE(darkIn(none, none.rect()), 0);

    tool.y2 = 51;
    QVERIFY(darkIn(render(), QRect(90, 46, 20, 10)) > 0);
    // Not drawing: nothing, whatever the points.
    tool.y2 = 120;
    tool.drawing = false;
    QCOMPARE(darkIn(render(), QRect(0, 0, 300, 200)), 0);
}

void TestMainEditor::rubberBandInvertsTheImage()
{
    QPixmap dark(300, 200);
    dark.fill(Qt::black);
    DrawObject& tool = *doc->toolState;
    tool = record(kinds.KindCrop, 40, 40, 140, 100);
    tool.drawing = true;
    canvas->exportTo(&dark);
    const QImage img = dark.toImage();
    // Dashes 8 on, 4 off along the top edge turn black into white.
    QCOMPARE(img.pixelColor(42, 40).rgb(), QColor(Qt::white).rgb());
    QCOMPARE(img.pixelColor(50, 40).rgb(), QColor(Qt::black).rgb());
    QCOMPARE(img.pixelColor(90, 70).rgb(), QColor(Qt::black).rgb());
}

void TestMainEditor::olderStateDrawsOnlyItsRecords()
{
    for (int i = 0; i < 4; ++i)
        doc->objects << record(kinds.KindLine, 20, 30 + 40 * i, 280, 30 + 40 * i);
    doc->historyIndex = 2; // records 0 (marker), 1 and 2
    const QImage img = render();
    QVERIFY(isDark(img, 150, 30));
    QVERIFY(isDark(img, 150, 70));
    QVERIFY(isPaper(img, 150, 110));
    QVERIFY(isPaper(img, 150, 150));

    // The same limit holds in the export pass of a paint.
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas));
    QPixmap target(300, 200);
    target.fill(paper);
    doc->toolState->exportTarget = &target;
    doc->toolState->exportPending = true;
    canvas->repaint();
    doc->toolState->exportPending = false;
    const QImage exported = target.toImage();
    QVERIFY(isDark(exported, 150, 70));
    QVERIFY(isPaper(exported, 150, 110));

    doc->historyIndex = -1;
    QVERIFY(isDark(render(), 150, 150));
}

void TestMainEditor::exportPassFollowsThePaint()
{
    doc->objects << record(kinds.KindLine, 20, 100, 280, 100);
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas));
    QPixmap target(300, 200);
    target.fill(paper);
    doc->toolState->exportTarget = &target;
    canvas->repaint(); // not pending: target untouched
    QVERIFY(isPaper(target.toImage(), 150, 100));
    doc->toolState->exportPending = true;
    canvas->repaint();
    doc->toolState->exportPending = false;
    QVERIFY(isDark(target.toImage(), 150, 100));
    // The canvas drew it on itself as well.
    QVERIFY(isDark(canvas->grab().toImage(), 150, 100));
}

void TestMainEditor::caretAndFrameWhileTyping()
{
    DrawObject& tool = *doc->toolState;
    tool = record(kinds.KindText, 20, 20, 0, 0, Qt::red);
    tool.size = 4;
    tool.text = QStringLiteral("ab\ncd");
    tool.cursorPos = 4;
    tool.drawing = true;
    const QFontMetrics& fm = TextMetrics::metrics(4);
    const int h = fm.height();
    const int caretX = 20 + fm.horizontalAdvance(QStringLiteral("c"));
    const QImage typing = render();
    // The caret: black, on the second line, right of x1 by the width of "c".
    QVERIFY(darkIn(typing, QRect(caretX - 1, 20 + h + 3, 3, h - 6)) >= h - 6);
    QCOMPARE(darkIn(typing, QRect(caretX - 1, 20 + 3, 3, h - 6)), 0);
    // The dashed frame around both lines.
    const int widest = TextMetrics::widestLine(tool.text, 4);
    QVERIFY(darkIn(typing, QRect(20, 20, widest, 1)) > 0);
    QVERIFY(darkIn(typing, QRect(20, 20 + 2 * h, widest, 1)) > 0);

    // A finished, unselected text: only the red letters.
    DrawObject done = tool;
    done.cursorPos = -1;
    tool.drawing = false;
    doc->objects << done;
    const QImage finished = render();
    QCOMPARE(darkIn(finished, finished.rect()), 0);
    int red = 0;
    for (int y = 20; y < 20 + 2 * h; ++y)
        for (int x = 20; x < 20 + widest; ++x)
            red += finished.pixelColor(x, y).red() > 200 && finished.pixelColor(x, y).green() < 80;
    QVERIFY(red > 20);
    // Selected: the frame again, no caret.
    doc->objects.last().selected = true;
    const QImage selected = render();
    QVERIFY(darkIn(selected, QRect(20, 20, widest, 1)) > 0);
    QCOMPARE(darkIn(selected, QRect(caretX - 1, 20 + h + 3, 3, h - 6)), 0);
}

void TestMainEditor::filledRectangle()
{
    doc->objects << record(kinds.KindSquare, 50, 50, 150, 120, Qt::blue);
    QVERIFY(isPaper(render(), 100, 85));
    doc->objects[1].filled = true;
    QCOMPARE(render().pixelColor(100, 85).rgb(), QColor(Qt::blue).rgb());
}

void TestMainEditor::clippedRecordsDrawOnlyTheirKeptPart()
{
    DrawObject line = record(kinds.KindLine, 20, 100, 280, 100);
    line.clip = QRect(0, 0, 150, 200);
    DrawObject text = record(kinds.KindText, 120, 20, 0, 0);
    text.text = QStringLiteral("MMMMMMMMMM");
    text.clip = QRect(0, 0, 150, 200);
    doc->objects << line << text;
    const QImage img = render();
    QVERIFY(isDark(img, 100, 100));
    QVERIFY(isPaper(img, 200, 100));
    QVERIFY(darkIn(img, QRect(120, 20, 30, 30)) > 0);
    QCOMPARE(darkIn(img, QRect(150, 0, 150, 90)), 0);
    // The pass's painter carries no clip on to the next record.
    doc->objects << record(kinds.KindLine, 20, 150, 280, 150);
    QVERIFY(isDark(render(), 250, 150));
}

QTEST_MAIN(TestMainEditor)
#include "tst_maineditor.moc"
