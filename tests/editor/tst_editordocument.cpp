// SPDX-License-Identifier: GPL-3.0-or-later
// The editor document without a window: history, image history, selection
// and the geometry of single records.
#include "testrecords.h"
#include "editor/drawobject.h"
#include "editor/editordocument.h"
#include "editor/textmetrics.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a solid pixmap of the given size; the tests check only its size after crops and undo.
QPixmap picture(int w, int h, const QColor& c)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

using TestRecords::line;

// What the release of a drawing tool does with a finished shape.
void addRecord(EditorDocument& doc, DrawObject r)
{
    // Truncating first means a change made after undo drops the newer states; historyWorkedExample
    // checks this after two undos. The record takes the index of the image now shown, and
    // recordState then stores the list that includes it.
    doc.truncateRedo();
    r.imageIndex = doc.currentImageIndex();
    doc.objects.append(r);
    doc.recordState();
}

// What a crop does to the document: new base image, marker, shifted records.
void cropTo(EditorDocument& doc, const QRect& area)
{
    // The base image is cropped before truncateRedo and the append, so the cropped image becomes
    // the newest entry in imageHistory. After the append, currentImageIndex gives 1 in
    // historyWorkedExample.
    doc.screenImage = doc.screenImage.copy(area);
    doc.truncateRedo();
    doc.imageHistory.append(doc.screenImage);
    DrawObject marker;
    marker.kind = marker.KindImageMarker;
    doc.objects.append(marker);
    // The marker is appended before this loop, so it is shifted and re-indexed like every older
    // record. Example: line(60, 50, 120, 90) cropped at (50, 40) becomes x1 = 10 and y2 = 50.
    for (DrawObject& o : doc.objects) {
        o.imageIndex = doc.currentImageIndex();
        o.x1 -= area.left();
        o.x2 -= area.left();
        o.left -= area.left();
        o.right -= area.left();
        o.y1 -= area.top();
        o.y2 -= area.top();
        o.top -= area.top();
        o.bottom -= area.top();
    }
    doc.recordState();
}

void load(EditorDocument& doc, const QPixmap& p)
{
    // reset runs first so nothing from an earlier image survives. enterImage then leaves one
    // image, one state and one marker with imageIndex 0, as historyWorkedExample checks.
    doc.reset();
    doc.screenImage = p;
    doc.enterImage();
}

} // namespace

class TestEditorDocument : public QObject {
    Q_OBJECT
private slots:
    void kindCodesKeepTheirValues();
    void historyWorkedExample();
    void undoRedoButtonStates();
    void undoAndRedoStopAtTheEnds();
    void removeWithNothingSelectedRecordsNothing();
    void snapshotsKeepSelectionUndoRedoClearIt();
    void resetEmptiesEverything();
    void normalizeClampsToBounds_data();
    void normalizeClampsToBounds();
    void hitTest_data();
    void hitTest();
    void moveStopsAtTheImageEdge();
    void nudge_data();
    void nudge();
    void textMeasure();
};

void TestEditorDocument::kindCodesKeepTheirValues()
{
    const DrawObject r;
    // ImageMarker is listed between Square and Arrow, but its code is 10. The expected list pins
    // each code by position, not in numeric order.
    const QList<int> codes{r.KindNone,     r.KindCrop,        r.KindUnused2, r.KindLine,
                           r.KindSquare,   r.KindImageMarker, r.KindArrow,   r.KindText,
                           r.KindUnused20, r.KindBlur};
    QCOMPARE(codes, (QList<int>{0, 1, 2, 3, 4, 10, 5, 6, 20, 7}));
    QCOMPARE(r.size, 6);
    QVERIFY(!r.color.isValid());
    QCOMPARE(r.cursorPos, -1);
    QCOMPARE(r.step, 5);
    QVERIFY(r.antialiased && r.roundCap && !r.filled && !r.selected && !r.drawing);
}

void TestEditorDocument::historyWorkedExample()
{
    EditorDocument doc;
    // The spy is connected before load. Because the count is 1 after the first undo, neither load
    // nor the crop emits imageRestored.
    QSignalSpy restored(&doc, &EditorDocument::imageRestored);
    load(doc, picture(200, 150, Qt::blue));
    QCOMPARE(doc.imageHistory.size(), 1);
    QCOMPARE(doc.history.size(), 1);
    QCOMPARE(doc.objects.size(), 1);
    QCOMPARE(doc.objects[0].kind, doc.objects[0].KindImageMarker);
    QCOMPARE(doc.objects[0].imageIndex, 0);

    addRecord(doc, line(60, 50, 120, 90));
    cropTo(doc, QRect(50, 40, 100, 80));
    // There are three states: load, line and crop. The crop state holds the first marker, the
    // shifted line and the crop marker.
    QCOMPARE(doc.history.size(), 3);
    QCOMPARE(doc.imageHistory.size(), 2);
    QCOMPARE(doc.history[2].size(), 3);
    QCOMPARE(doc.history[2][1].x1, 10);
    QCOMPARE(doc.history[2][1].y2, 50);
    QCOMPARE(doc.history[2][2].imageIndex, 1);

    // Undo brings back the uncropped image and the old positions.
    doc.undo();
    QCOMPARE(doc.historyIndex, 1);
    QCOMPARE(doc.objects.size(), 2);
    QCOMPARE(doc.objects[1].x1, 60);
    QCOMPARE(doc.objects[1].y2, 90);
    QCOMPARE(doc.screenImage.size(), QSize(200, 150));
    QCOMPARE(restored.size(), 1);
    QCOMPARE(restored[0][0].value<QPixmap>().size(), QSize(200, 150));
    // Redo shows the crop again.
    doc.redo();
    QCOMPARE(doc.screenImage.size(), QSize(100, 80));
    QCOMPARE(doc.objects[1].x1, 10);

    // Undo twice, then a change: the newer states and the image only they
    // used are gone.
    doc.undo();
    doc.undo();
    QCOMPARE(doc.historyIndex, 0);
    addRecord(doc, line(10, 10, 30, 30));
    // After the two undos, historyIndex was 0. addRecord drops states 1 and 2 and the image only
    // state 2 used, and the index returns to -1 for the latest state.
    QCOMPARE(doc.historyIndex, -1);
    QCOMPARE(doc.history.size(), 2);
    QCOMPARE(doc.imageHistory.size(), 1);
    QCOMPARE(doc.history[1].size(), 2);
    QCOMPARE(doc.history[1][1].x2, 30);
    QVERIFY(!doc.canRedo());
    // The snapshots were shared copies: changing the live list leaves them be.
    doc.objects[1].x1 = 99;
    QCOMPARE(doc.history[1][1].x1, 10);
}

void TestEditorDocument::undoRedoButtonStates()
{
    EditorDocument doc;
    load(doc, picture(100, 100, Qt::white));
    QVERIFY(!doc.canUndo());
    QVERIFY(!doc.canRedo());
    addRecord(doc, line(10, 10, 50, 50));
    QVERIFY(doc.canUndo());
    QVERIFY(!doc.canRedo());
    addRecord(doc, line(20, 10, 50, 50));

    doc.undo();
    QVERIFY(doc.canUndo());
    QVERIFY(doc.canRedo());
    doc.undo();
    QCOMPARE(doc.historyIndex, 0);
    QCOMPARE(doc.objects.size(), 1);
    QVERIFY(!doc.canUndo());
    QVERIFY(doc.canRedo());

    doc.redo();
    doc.redo();
    QCOMPARE(doc.objects.size(), 3);
    // Redo up to the last state stays there rather than going back to -1.
    QCOMPARE(doc.historyIndex, 2);
    QVERIFY(doc.canUndo());
    QVERIFY(!doc.canRedo());

    // pushHistory stores the current list as a fourth state even though nothing changed, and it
    // puts the index back to -1.
    doc.pushHistory();
    QCOMPARE(doc.historyIndex, -1);
    QCOMPARE(doc.history.size(), 4);
}

void TestEditorDocument::undoAndRedoStopAtTheEnds()
{
    EditorDocument doc;
    load(doc, picture(100, 100, Qt::white));
    addRecord(doc, line(10, 10, 50, 50));
    doc.undo();
    // A second undo at index 0 has no effect.
    doc.undo(); // nothing older
    QCOMPARE(doc.historyIndex, 0);
    QCOMPARE(doc.objects.size(), 1);
    // A change now must still drop the newer state.
    addRecord(doc, line(20, 20, 60, 60));
    QCOMPARE(doc.history.size(), 2);
    QCOMPARE(doc.history[1][1].x1, 20);

    doc.undo();
    doc.redo();
    doc.redo(); // nothing newer
    QCOMPARE(doc.historyIndex, 1);
    QCOMPARE(doc.objects.size(), 2);
}

void TestEditorDocument::removeWithNothingSelectedRecordsNothing()
{
    EditorDocument doc;
    load(doc, picture(100, 100, Qt::white));
    addRecord(doc, line(10, 10, 50, 50));
    // With no selection, the call returns false and adds no state.
    QVERIFY(!doc.removeSelectedObject());
    QCOMPARE(doc.history.size(), 2);
    QCOMPARE(doc.objects.size(), 2);

    doc.objects[1].selected = true;
    doc.selectedIndex = 1;
    // Removal needs both the record's flag and selectedIndex set here. It stores one new state and
    // clears selectedIndex.
    QVERIFY(doc.removeSelectedObject());
    QCOMPARE(doc.objects.size(), 1);
    QCOMPARE(doc.history.size(), 3);
    QCOMPARE(doc.selectedIndex, -1);
}

void TestEditorDocument::snapshotsKeepSelectionUndoRedoClearIt()
{
    EditorDocument doc;
    load(doc, picture(100, 100, Qt::white));
    addRecord(doc, line(10, 10, 50, 50));
    doc.objects[1].selected = true;
    doc.pushHistory();
    QVERIFY(doc.history.last()[1].selected);
    // Only the record's flag was set, since selectedIndex is -1 after load, yet
    // selectedObjectIndex reports 1.
    QCOMPARE(doc.selectedObjectIndex(), 1);

    doc.undo();
    // The stored state keeps the flag, but undo and redo leave no selection.
    QCOMPARE(doc.selectedObjectIndex(), -1);
    doc.redo();
    QCOMPARE(doc.selectedObjectIndex(), -1);
    QVERIFY(doc.history.last()[1].selected);
}

void TestEditorDocument::resetEmptiesEverything()
{
    EditorDocument doc;
    load(doc, picture(100, 100, Qt::white));
    addRecord(doc, line(10, 10, 50, 50));
    doc.undo();
    doc.selectedIndex = 1;
    doc.mousePressed = true;
    // The spy is connected after setup, so its last emission comes from reset.
    QSignalSpy undo(&doc, &EditorDocument::undoEnabledChanged);
    doc.reset();
    QVERIFY(doc.objects.isEmpty() && doc.history.isEmpty() && doc.imageHistory.isEmpty());
    QVERIFY(doc.screenImage.isNull());
    QCOMPARE(doc.historyIndex, -1);
    QCOMPARE(doc.selectedIndex, -1);
    QVERIFY(!doc.mousePressed);
    QVERIFY(!doc.canUndo() && !doc.canRedo());
    QCOMPARE(undo.last()[0].toBool(), false);
}

void TestEditorDocument::normalizeClampsToBounds_data()
{
    QTest::addColumn<QList<int>>("points");
    QTest::addColumn<QSize>("bounds");
    // width and height are right minus left and bottom minus top. For "reversed", that gives 80 −
    // 20 = 60 and 70 − 10 = 60.
    QTest::addColumn<QList<int>>("rect");  // left, top, right, bottom, width, height
    QTest::addColumn<QList<int>>("after"); // x1, y1, x2, y2
    QTest::newRow("reversed") << QList<int>{80, 70, 20, 10} << QSize(100, 100)
                              << QList<int>{20, 10, 80, 70, 60, 60} << QList<int>{80, 70, 20, 10};
    // With 100 × 100 bounds, the points themselves are clamped: −5 becomes 0, while 130 and 120
    // become 100. The height is 100 − 30 = 70.
    QTest::newRow("outside") << QList<int>{-5, 30, 130, 120} << QSize(100, 100)
                             << QList<int>{0, 30, 100, 100, 100, 70} << QList<int>{0, 30, 100, 100};
    // A zero or negative bound turns off the upper clamp, but negatives are still raised to 0.
    QTest::newRow("no bounds") << QList<int>{-5, -7, 300, 400} << QSize(0, -1)
                               << QList<int>{0, 0, 300, 400, 300, 400}
                               << QList<int>{0, 0, 300, 400};
}

void TestEditorDocument::normalizeClampsToBounds()
{
    QFETCH(QList<int>, points);
    QFETCH(QSize, bounds);
    QFETCH(QList<int>, rect);
    QFETCH(QList<int>, after);
    DrawObject r;
    r.x1 = points[0];
    r.y1 = points[1];
    r.x2 = points[2];
    r.y2 = points[3];
    r.normalize(bounds.width(), bounds.height());
    QCOMPARE((QList<int>{r.left, r.top, r.right, r.bottom, r.width, r.height}), rect);
    QCOMPARE((QList<int>{r.x1, r.y1, r.x2, r.y2}), after);

    // resetPoints zeros the two points and the size but keeps the box edges set by normalize.
    r.resetPoints();
    QCOMPARE((QList<int>{r.x1, r.y1, r.x2, r.y2, r.width, r.height}),
             (QList<int>{0, 0, 0, 0, 0, 0}));
    QCOMPARE(r.left, rect[0]);
    QCOMPARE(r.bottom, rect[3]);
}

void TestEditorDocument::hitTest_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("points"); // x1, y1 and x2, y2 as the two corners
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("hit");
    const DrawObject k;
    // Handles 1 and 2 are the corners (x1, y1) and (x2, y2). Handles 3 and 4 are the other two
    // corners, top-right and bottom-left. A result of 0 means the body and −1 means a miss.
    const QRect box(QPoint(20, 20), QPoint(100, 80));
    QTest::newRow("square top-left") << k.KindSquare << box << QPoint(25, 24) << 1;
    QTest::newRow("square bottom-right") << k.KindSquare << box << QPoint(96, 80) << 2;
    QTest::newRow("square top-right") << k.KindSquare << box << QPoint(100, 26) << 3;
    QTest::newRow("square bottom-left") << k.KindSquare << box << QPoint(20, 74) << 4;
    // Points 6 pixels from a corner still hit, as the top-right and bottom-left rows show. A point
    // 7 to the left of the top-left corner misses.
    QTest::newRow("square corner at 7 is no handle") << k.KindSquare << box << QPoint(13, 20) << -1;
    QTest::newRow("square body") << k.KindSquare << box << QPoint(60, 50) << 0;
    QTest::newRow("square outside") << k.KindSquare << box << QPoint(60, 90) << -1;
    const QRect flat(QPoint(20, 50), QPoint(200, 50));
    QTest::newRow("line start") << k.KindLine << flat << QPoint(24, 54) << 1;
    QTest::newRow("arrow end") << k.KindArrow << flat << QPoint(198, 48) << 2;
    // On the flat line at y = 50, 8 pixels below still counts as the body, while 11 below misses.
    QTest::newRow("line body") << k.KindLine << flat << QPoint(100, 58) << 0;
    QTest::newRow("line beside") << k.KindLine << flat << QPoint(100, 61) << -1;
    // The pick segment is diagonal: a line along it is never crossed.
    QTest::newRow("diagonal line body")
        << k.KindLine << QRect(QPoint(0, 0), QPoint(100, 100)) << QPoint(50, 50) << -1;
    // Markers and blur records are never picked, even inside their box.
    QTest::newRow("marker") << k.KindImageMarker << box << QPoint(60, 50) << -1;
    QTest::newRow("blur") << k.KindBlur << box << QPoint(60, 50) << -1;
}

void TestEditorDocument::hitTest()
{
    QFETCH(int, kind);
    QFETCH(QRect, points);
    QFETCH(QPoint, at);
    QFETCH(int, hit);
    DrawObject r;
    r.kind = kind;
    r.x1 = points.left();
    r.y1 = points.top();
    r.x2 = points.right();
    r.y2 = points.bottom();
    // normalize(0, 0) fills the box edges that hitTest uses, without clamping to any image.
    r.normalize(0, 0);
    QCOMPARE(r.hitTest(at.x(), at.y()), hit);
}

void TestEditorDocument::moveStopsAtTheImageEdge()
{
    DrawObject r = line(10, 20, 60, 40);
    // The first move gives (10 − 5, 20 + 5) = (5, 25), and the other point moves the same way.
    QVERIFY(r.moveBy(5, -5, 100, 100)); // dx, dy are subtracted
    QCOMPARE((QList<int>{r.x1, r.y1, r.x2, r.y2}), (QList<int>{5, 25, 55, 45}));
    // A step that would put x1 at -1 is refused whole: no sliding along y.
    QVERIFY(!r.moveBy(6, -10, 100, 100));
    QCOMPARE((QList<int>{r.x1, r.y1, r.x2, r.y2}), (QList<int>{5, 25, 55, 45}));
    // Moving by −46 would put x2 at 55 + 46 = 101, which is past the 100 bound, so the move is
    // refused.
    QVERIFY(!r.moveBy(-46, 0, 100, 100));
    // Landing exactly on the bound is allowed: x2 = 55 + 45 = 100 and y2 = 45 + 55 = 100.
    QVERIFY(r.moveBy(-45, -55, 100, 100));
    QCOMPARE((QList<int>{r.x2, r.y2}), (QList<int>{100, 100}));

    DrawObject t;
    t.kind = t.KindText;
    t.x1 = 10;
    t.y1 = 10;
    t.width = 80;
    // A text record is checked against x1 + width, not x2. Moving 10 gives 20 + 80 = 100, which is
    // allowed, and one more pixel would make 101.
    QVERIFY(t.moveBy(-10, 0, 100, 100));
    QVERIFY(!t.moveBy(-1, 0, 100, 100)); // its right edge would pass 100

    DrawObject s;
    s.kind = s.KindSquare;
    // setCorner uses the handle numbers from hitTest: 1 sets (x1, y1), 2 sets (x2, y2), 3 sets
    // (x2, y1) and 4 sets (x1, y2). So the later calls overwrite parts of the earlier ones.
    s.setCorner(1, 10, 20);
    s.setCorner(2, 50, 60);
    s.setCorner(3, 70, 5);
    s.setCorner(4, 1, 90);
    QCOMPARE((QList<int>{s.x1, s.y1, s.x2, s.y2}), (QList<int>{1, 5, 70, 90}));
}

void TestEditorDocument::nudge_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("points");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QList<int>>("after"); // x1, y1, x2, y2, left, top, right, bottom
    // The nudge step is the default step of 5, and the box edges move with the points.
    QTest::newRow("left") << int(Qt::Key_Left) << QList<int>{10, 10, 40, 30} << true
                          << QList<int>{5, 10, 35, 30, 5, 10, 35, 30};
    QTest::newRow("left at edge") << int(Qt::Key_Left) << QList<int>{0, 10, 40, 30} << false
                                  << QList<int>{0, 10, 40, 30, 0, 10, 40, 30};
    QTest::newRow("down") << int(Qt::Key_Down) << QList<int>{10, 10, 40, 30} << true
                          << QList<int>{10, 15, 40, 35, 10, 15, 40, 35};
    // x2 is already at 100, so moving right would pass the bound. Nothing changes and the call
    // returns false.
    QTest::newRow("right at edge") << int(Qt::Key_Right) << QList<int>{10, 10, 100, 30} << false
                                   << QList<int>{10, 10, 100, 30, 10, 10, 100, 30};
    QTest::newRow("up") << int(Qt::Key_Up) << QList<int>{10, 3, 40, 30} << true
                        << QList<int>{10, -2, 40, 25, 10, -2, 40, 25};
    // Any key other than the arrow keys leaves the record untouched and returns false.
    QTest::newRow("other key") << int(Qt::Key_A) << QList<int>{10, 10, 40, 30} << false
                               << QList<int>{10, 10, 40, 30, 10, 10, 40, 30};
}

void TestEditorDocument::nudge()
{
    QFETCH(int, key);
    QFETCH(QList<int>, points);
    QFETCH(bool, moved);
    QFETCH(QList<int>, after);
    DrawObject r = line(points[0], points[1], points[2], points[3]);
    QCOMPARE(r.nudge(key, 100, 100), moved);
    QCOMPARE((QList<int>{r.x1, r.y1, r.x2, r.y2, r.left, r.top, r.right, r.bottom}), after);
}

void TestEditorDocument::textMeasure()
{
    DrawObject t;
    t.kind = t.KindText;
    // With size 4 the font has a pixel size of 20 and is bold, as checked below.
    t.size = 4;
    t.x1 = 30;
    t.y1 = 40;
    t.text = QStringLiteral("abc\n\nd");
    TextMetrics::measure(t);
    const QFontMetrics& fm = TextMetrics::metrics(4);
    QCOMPARE(TextMetrics::font(4).pixelSize(), 20);
    QVERIFY(TextMetrics::font(4).bold());
    QCOMPARE(t.width, fm.horizontalAdvance(QStringLiteral("abc")));
    // The empty middle line still counts, so "abc\n\nd" is three lines high. The width is the
    // advance of "abc", the longer of the two lines with text.
    QCOMPARE(t.height, 3 * fm.height());
    QCOMPARE(t.x2, 30 + t.width);
    QCOMPARE(t.y2, 40 + t.height);
    // A point in the third line's row, just inside the left edge, hits the body.
    QCOMPARE(t.hitTest(31, 41 + 2 * fm.height()), 0);
    // x = 31 + width lies one pixel past x2, so it misses.
    QCOMPARE(t.hitTest(31 + t.width, 41), -1);
    // While typing, only the lines up to the caret count.
    t.cursorPos = 3;
    // With the caret at 3, the end of "abc", only the first line counts. A point in the second
    // row, which hit before, now misses.
    QCOMPARE(t.hitTest(31, 41 + fm.height()), -1);
}

// QTEST_MAIN supplies main(), which runs each private slot in turn. Data slots feed their rows to
// the slot of the same name.
QTEST_MAIN(TestEditorDocument)
#include "tst_editordocument.moc"
