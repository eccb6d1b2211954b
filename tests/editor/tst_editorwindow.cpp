// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a user drives it: the real main window on its own X display,
// mouse and key events delivered through the window system.
#include "core/appsettings.h"
#include "editor/editordocument.h"
#include "editor/maineditor.h"
#include "editor/screenshot.h"
#include "editor/textmetrics.h"
#include "testenv.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Steps of a drag, so that the window sees several moves.
constexpr int dragSteps = 4;

} // namespace

// Each test gets a fresh window from init(). The white picture is set straight into the document,
// not through a capture, and is shown at 1:1 with no zoom.
class TestEditorWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolButtonsAreExclusive();
    void dragThreshold();
    void lineToolGrabsAnArrow();
    void lineToolDrawsOverAnArrowWhenChosen();
    void moveStopsAtTheImageEdge();
    void resizeRectangleByHandle();
    void clickWithoutMoveKeepsSelection();
    void restackingBounds();
    void arrowKeysNeedNoModifier();
    void doubleClickTogglesFill();
    void deleteAndUndoRedoButtons();
    void redoKeys();
    void areaToolsDragOverAHandle();
    void pointsFollowScrollingAndCentring();
    void whatTheScreenShows();

    void typeTwoLines();
    void escapeWithoutTypingRecordsNothing();
    void clickAwayFinishesAndStartsAnew();
    void noSelectionInTheInput();
    void reeditTextComesBackOnTop();
    void reeditTextWithAnyTool_data();
    void reeditTextWithAnyTool();
    void undoWhileTypingCommitsFirst();
    void textOnTheFirstClickAfterATool();

private:
    void load(const QSize& size);
    QPoint inWindow(const QPoint& canvasPoint) const;
    void press(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void moveTo(const QPoint& p);
    void release(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void click(const QPoint& p);
    void doubleClick(const QPoint& p);
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void type(const QString& text);
    void pickTool(const char* button);
    DrawObject addRecord(int kind, int x1, int y1, int x2, int y2);
    void dragMovesTheArrow(Qt::KeyboardModifiers mods);

    Screenshot* window = nullptr;
    EditorDocument* doc = nullptr;
    MainEditor* canvas = nullptr;
    // The window's text input, a QPlainTextEdit.
    QPlainTextEdit* input = nullptr;
    // A default record used only to name the kind constants.
    const DrawObject k{};
};

void TestEditorWindow::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    // Analytics hits go nowhere.
    TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:9/"));
}

void TestEditorWindow::init()
{
    // By default a press on an annotation grabs it. Tests that need drawing over turn the setting
    // on, and the next init() turns it off again.
    AppSettings::setValue(Keys::drawOverAnnotations, false);
    load(QSize(400, 300));
}

void TestEditorWindow::cleanup()
{
    delete window;
    window = nullptr;
}

void TestEditorWindow::load(const QSize& size)
{
    delete window;
    window = new Screenshot;
    doc = window->document();
    canvas = window->editorCanvas();
    // The first QPlainTextEdit in the window, which is the text input.
    input = window->findChild<QPlainTextEdit*>();
    QVERIFY(input);
    QPixmap picture(size);
    picture.fill(Qt::white);
    // After the reset the document holds one record for the picture and one history state.
    // dragThreshold checks both counts.
    doc->reset();
    doc->screenImage = picture;
    doc->enterImage();
    canvas->setPixmap(picture);
    // The maximum size keeps the canvas from being stretched, so canvas points are picture points.
    canvas->setMaximumSize(picture.size());
    window->show();
    window->placeWindow();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Waits until the layout gives the canvas the picture's size.
    QTRY_COMPARE(canvas->size(), size);
}

QPoint TestEditorWindow::inWindow(const QPoint& canvasPoint) const
{
    // No zoom here, only the canvas's offset in the window.
    return canvas->mapTo(window, canvasPoint);
}

void TestEditorWindow::press(const QPoint& p, Qt::KeyboardModifiers mods)
{
    // Modifiers go with both press and release, so a Ctrl drag is Ctrl throughout.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, mods, inWindow(p));
}

void TestEditorWindow::moveTo(const QPoint& p)
{
    QTest::mouseMove(window->windowHandle(), inWindow(p));
}

void TestEditorWindow::release(const QPoint& p, Qt::KeyboardModifiers mods)
{
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, mods, inWindow(p));
}

void TestEditorWindow::drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods)
{
    press(from, mods);
    // Points are interpolated with integer division. From (50,50) to (61,50) the moves go to x 52,
    // 55, 58 and 61.
    for (int i = 1; i <= dragSteps; ++i)
        moveTo(from + (to - from) * i / dragSteps);
    release(to, mods);
}

void TestEditorWindow::click(const QPoint& p)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(p));
}

void TestEditorWindow::doubleClick(const QPoint& p)
{
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(p));
}

void TestEditorWindow::key(Qt::Key k, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(window->windowHandle(), k, mods);
}

void TestEditorWindow::type(const QString& text)
{
    // Each character is sent as a Latin-1 key, which suits only plain ASCII text.
    for (const QChar c : text)
        QTest::keyClick(window->windowHandle(), c.toLatin1());
}

void TestEditorWindow::pickTool(const char* button)
{
    auto* b = window->findChild<QPushButton*>(QLatin1String(button));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    // A checked button shows that the click chose the tool.
    QVERIFY(b->isChecked());
}

DrawObject TestEditorWindow::addRecord(int kind, int x1, int y1, int x2, int y2)
{
    const int before = doc->objects.size();
    // Square, arrow, and the line tool for any other kind.
    pickTool(kind == k.KindSquare  ? "bt_tool_square"
             : kind == k.KindArrow ? "bt_tool_arrow"
                                   : "bt_tool_line");
    drag(QPoint(x1, y1), QPoint(x2, y2));
    // Returns a default record if the drag did not add exactly one, so a caller's kind check
    // fails.
    if (doc->objects.size() != before + 1)
        return DrawObject();
    return doc->objects.last();
}

void TestEditorWindow::toolButtonsAreExclusive()
{
    // Each button paired with the kind it should select.
    const QList<QPair<const char*, int>> tools{
        {"bt_crop", k.KindCrop},      {"bt_tool_arrow", k.KindArrow},
        {"bt_tool_line", k.KindLine}, {"bt_tool_square", k.KindSquare},
        {"bt_tool_text", k.KindText}, {"bt_tool_blur", k.KindBlur}};
    // A new window starts with no tool.
    QCOMPARE(doc->toolState->kind, k.KindNone);
    for (const auto& tool : tools) {
        pickTool(tool.first);
        QCOMPARE(doc->toolState->kind, tool.second);
        // Exactly one of the six buttons is checked after each pick.
        int checked = 0;
        for (const auto& other : tools)
            checked += window->findChild<QPushButton*>(QLatin1String(other.first))->isChecked();
        QCOMPARE(checked, 1);
    }
    // The single-key shortcut of the form picks a tool too (an animated click).
    key(Qt::Key_3);
    // Polled, because the shortcut's click is animated and finishes later.
    QTRY_COMPARE(doc->toolState->kind, k.KindLine);
    // And still after the language changed while the window was open.
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window, &languageChange);
    key(Qt::Key_2);
    QTRY_COMPARE(doc->toolState->kind, k.KindArrow);
    key(Qt::Key_4);
    QTRY_COMPARE(doc->toolState->kind, k.KindSquare);
}

void TestEditorWindow::dragThreshold()
{
    pickTool("bt_tool_square");
    drag(QPoint(50, 50), QPoint(60, 50)); // 10 pixels: nothing
    // Only the picture's record and the base state, so undo stays off.
    QCOMPARE(doc->objects.size(), 1);
    QCOMPARE(doc->history.size(), 1);
    QVERIFY(!window->findChild<QPushButton*>("bt_undo")->isEnabled());

    // Eleven pixels passes the threshold that ten does not.
    drag(QPoint(50, 50), QPoint(61, 50)); // 11 pixels: a rectangle
    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->history.size(), 2);
    const DrawObject& r = doc->objects.last();
    QCOMPARE(r.kind, k.KindSquare);
    // The corners are kept as dragged; a rectangle with no height is still recorded.
    QCOMPARE((QList<int>{r.x1, r.y1, r.x2, r.y2}), (QList<int>{50, 50, 61, 50}));
    // Index 0: the document's first picture.
    QCOMPARE(r.imageIndex, 0);
    QVERIFY(!r.filled);
    QVERIFY(window->findChild<QPushButton*>("bt_undo")->isEnabled());
    // Drawing ends with the release.
    QCOMPARE(doc->toolState->drawing, false);

    // A drag that ends outside the image is clamped to its edge.
    drag(QPoint(350, 250), QPoint(450, 350));
    const DrawObject& clamped = doc->objects.last();
    // Clamped to 400 and 300, the image's width and height, not the last pixel index.
    QCOMPARE((QList<int>{clamped.x2, clamped.y2, clamped.right, clamped.bottom}),
             (QList<int>{400, 300, 400, 300}));
}

// By default a press on an annotation grabs it, whatever the tool.
// The line tool's drag from the arrow at (100..200, 100) down to row 150,
// with mods held, moves the arrow there and draws nothing.
void TestEditorWindow::dragMovesTheArrow(Qt::KeyboardModifiers mods)
{
    // A drag from the arrow's midpoint down by 50.
    const int before = doc->objects.size();
    drag(QPoint(150, 100), QPoint(150, 150), mods);
    QCOMPARE(doc->objects.size(), before); // no line was drawn
    const DrawObject& moved = doc->objects.last();
    QCOMPARE(moved.kind, k.KindArrow);
    QCOMPARE((QList<int>{moved.x1, moved.y1, moved.x2, moved.y2}),
             (QList<int>{100, 150, 200, 150}));
    // Three states: base, arrow, move.
    QCOMPARE(doc->history.size(), 3);
    // The state holds it unselected, the screen keeps it selected.
    QVERIFY(!doc->history.last().last().selected);
    QVERIFY(moved.selected);
    QCOMPARE(doc->selectedIndex, -1);
}

void TestEditorWindow::lineToolGrabsAnArrow()
{
    // The arrow runs from (100,100) to (200,100), drawn with the arrow tool.
    const DrawObject arrow = addRecord(k.KindArrow, 100, 100, 200, 100);
    QCOMPARE(arrow.kind, k.KindArrow);
    // Line tool now, so that a press on the arrow could either grab it or start a line.
    pickTool("bt_tool_line");
    dragMovesTheArrow(Qt::NoModifier);
}

// With "draw over annotations" chosen the line tool draws there, and
// Ctrl+drag grabs the arrow.
void TestEditorWindow::lineToolDrawsOverAnArrowWhenChosen()
{
    AppSettings::setValue(Keys::drawOverAnnotations, true);
    // The guard puts the setting back even when a failed check returns early.
    const auto restore =
        qScopeGuard([] { AppSettings::setValue(Keys::drawOverAnnotations, false); });
    const DrawObject arrow = addRecord(k.KindArrow, 100, 100, 200, 100);
    QCOMPARE(arrow.kind, k.KindArrow);
    pickTool("bt_tool_line");
    drag(QPoint(150, 100), QPoint(150, 150));
    // The picture's record, the arrow and the new line.
    QCOMPARE(doc->objects.size(), 3); // a line from the arrow down
    // The arrow itself is untouched.
    QCOMPARE(doc->objects.at(1), arrow);
    QCOMPARE(doc->objects.last().kind, k.KindLine);
    // Undoing the line lets the move below replace its state: the history is base, arrow, move,
    // which is three again.
    doc->undo();
    dragMovesTheArrow(Qt::ControlModifier);
}

void TestEditorWindow::moveStopsAtTheImageEdge()
{
    addRecord(k.KindLine, 20, 100, 120, 100);
    // One step that would put the start at x = -10: refused whole, the line
    // does not slide down either.
    press(QPoint(70, 100), Qt::ControlModifier);
    // One move of (-30,+40) from the press would put x1 at 20 - 30 = -10.
    moveTo(QPoint(40, 140));
    const DrawObject stuck = doc->objects.last();
    QCOMPARE((QList<int>{stuck.x1, stuck.y1, stuck.x2, stuck.y2}), (QList<int>{20, 100, 120, 100}));
    release(QPoint(40, 140), Qt::ControlModifier);
    QCOMPARE(doc->history.size(), 2); // nothing moved, nothing recorded

    // Moves of (-2,-5), (-5,-10), (-7,-15) and (-10,-20) keep x1 at 10 or more, so the whole drag
    // applies.
    drag(QPoint(70, 100), QPoint(60, 80), Qt::ControlModifier);
    const DrawObject moved = doc->objects.last();
    QCOMPARE((QList<int>{moved.x1, moved.y1, moved.x2, moved.y2}), (QList<int>{10, 80, 110, 80}));
    // One state for the whole drag, not one per move.
    QCOMPARE(doc->history.size(), 3);
}

void TestEditorWindow::resizeRectangleByHandle()
{
    // The rectangle's top-right handle sits at (150,50).
    addRecord(k.KindSquare, 50, 50, 150, 120);
    // Drag the top-right handle past the left edge: the rectangle flips and
    // its points are rewritten from the normalised rectangle.
    drag(QPoint(150, 50), QPoint(30, 30), Qt::ControlModifier);
    const DrawObject& r = doc->objects.last();
    // The right edge dragged from 150 to 30 becomes the left. The old left, 50, becomes the right,
    // and the top moves from 50 to 30.
    QCOMPARE((QList<int>{r.left, r.top, r.right, r.bottom}), (QList<int>{30, 30, 50, 120}));
    QCOMPARE((QList<int>{r.x1, r.y1, r.x2, r.y2}), (QList<int>{30, 30, 50, 120}));
    // Three states: base, rectangle, resize.
    QCOMPARE(doc->history.size(), 3);
}

void TestEditorWindow::clickWithoutMoveKeepsSelection()
{
    addRecord(k.KindLine, 20, 100, 120, 100);
    pickTool("bt_tool_square");
    // A click on the line with the square tool selects the line and draws nothing.
    click(QPoint(70, 100));
    QCOMPARE(doc->history.size(), 2);
    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->selectedObjectIndex(), 1);
    // Both selection fields agree after a plain click.
    QCOMPARE(doc->selectedIndex, 1);
    // Nothing is left pressed after the release.
    QVERIFY(!doc->mousePressed);
    // A click on empty canvas drops the selection.
    click(QPoint(300, 250));
    QCOMPARE(doc->selectedObjectIndex(), -1);
    QCOMPARE(doc->history.size(), 2);
}

void TestEditorWindow::restackingBounds()
{
    // Two lines: index 1 at y 100, index 2 at y 150.
    addRecord(k.KindLine, 20, 100, 120, 100);
    addRecord(k.KindLine, 20, 150, 120, 150);
    click(QPoint(70, 100)); // record 1
    const int states = doc->history.size();
    key(Qt::Key_Down, Qt::ControlModifier); // would pass the image marker
    QCOMPARE(doc->history.size(), states);
    // Refused, so the line stays at index 1 and no state is added.
    QCOMPARE(doc->objects[1].y1, 100);

    // Raising swaps it with the line above, and the selection moves with it.
    key(Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(doc->objects[2].y1, 100);
    QVERIFY(doc->objects[2].selected);
    QCOMPARE(doc->history.size(), states + 1);
    key(Qt::Key_Up, Qt::ControlModifier); // already on top
    QCOMPARE(doc->history.size(), states + 1);

    // Lowering swaps them back and adds a second state.
    key(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(doc->objects[1].y1, 100);
    QCOMPARE(doc->objects[2].y1, 150);
    QCOMPARE(doc->history.size(), states + 2);
}

void TestEditorWindow::arrowKeysNeedNoModifier()
{
    addRecord(k.KindLine, 20, 100, 120, 100);
    click(QPoint(70, 100));
    const int states = doc->history.size();
    // Arrows with Shift, Ctrl or Alt neither move the line nor record a state.
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ControlModifier);
    key(Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(doc->objects[1].x1, 20);
    QCOMPARE(doc->objects[1].y1, 100);
    QCOMPARE(doc->history.size(), states);

    key(Qt::Key_Right);
    key(Qt::Key_Down);
    // Each plain arrow moves it 5 pixels (20 → 25, 100 → 105) and records one state.
    QCOMPARE((QList<int>{doc->objects[1].x1, doc->objects[1].y1}), (QList<int>{25, 105}));
    QCOMPARE(doc->history.size(), states + 2);
}

void TestEditorWindow::doubleClickTogglesFill()
{
    addRecord(k.KindSquare, 50, 50, 150, 120);
    // (100,80) lies inside the rectangle 50..150 × 50..120. A double click there fills it, as one
    // new state.
    doubleClick(QPoint(100, 80));
    QVERIFY(doc->objects.last().filled);
    QCOMPARE(doc->history.size(), 3);
    // The recorded state holds the filled rectangle, not just the screen.
    QVERIFY(doc->history.last().last().filled);
    QCOMPARE(doc->objects.size(), 2); // the second click drew nothing
    // A second double click unfills it, as a fourth state.
    doubleClick(QPoint(100, 80));
    QVERIFY(!doc->objects.last().filled);
    QCOMPARE(doc->history.size(), 4);

    doubleClick(QPoint(300, 250)); // empty canvas
    QCOMPARE(doc->history.size(), 4);
    QCOMPARE(doc->objects.size(), 2);
    // New rectangles start unfilled.
    QVERIFY(!addRecord(k.KindSquare, 200, 150, 260, 200).filled);
}

void TestEditorWindow::deleteAndUndoRedoButtons()
{
    auto* undo = window->findChild<QPushButton*>("bt_undo");
    auto* redo = window->findChild<QPushButton*>("bt_redo");
    addRecord(k.KindLine, 20, 100, 120, 100);
    key(Qt::Key_Delete); // nothing selected
    QCOMPARE(doc->history.size(), 2);
    QCOMPARE(doc->objects.size(), 2);

    // A click selects the line, and Delete then removes it as a third state.
    click(QPoint(70, 100));
    key(Qt::Key_Delete);
    QCOMPARE(doc->objects.size(), 1);
    QCOMPARE(doc->history.size(), 3);

    // The states are base, line and delete. One undo brings the line back and enables redo.
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(doc->objects.size(), 2);
    QVERIFY(redo->isEnabled());
    // A second undo reaches the base state, so undo turns off.
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(doc->objects.size(), 1);
    QVERIFY(!undo->isEnabled());
    // Redo restores the line and enables undo again.
    QTest::mouseClick(redo, Qt::LeftButton);
    QCOMPARE(doc->objects.size(), 2);
    QVERIFY(undo->isEnabled());

    addRecord(k.KindLine, 20, 200, 120, 200); // drops the newer state
    QVERIFY(!redo->isEnabled());
    // Base, first line and new line; the newest state holds three records.
    QCOMPARE(doc->history.size(), 3);
    QCOMPARE(doc->history.last().size(), 3);
}

void TestEditorWindow::redoKeys()
{
    auto* undo = window->findChild<QPushButton*>("bt_undo");
    addRecord(k.KindLine, 20, 100, 120, 100);
    // Each of the three redo keys is tried after an undo by button.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_U), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
          QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(doc->objects.size(), 1);
        QTest::keySequence(window->windowHandle(), keys);
        // Polled, because the shortcut acts after the key event is sent.
        QTRY_COMPARE(doc->objects.size(), 2);
    }
}

void TestEditorWindow::areaToolsDragOverAHandle()
{
    // A drag that starts on a rectangle's corner handle marks the area; the
    // rectangle keeps its shape.
    addRecord(k.KindSquare, 50, 50, 150, 120);
    // Blur changes the picture itself.
    pickTool("bt_tool_blur");
    drag(QPoint(50, 50), QPoint(250, 200));
    // The blur adds a second entry to the image history; the picture keeps its size.
    QCOMPARE(doc->imageHistory.size(), 2);
    QCOMPARE(doc->screenImage.size(), QSize(400, 300));
    // The rectangle under the drag's start keeps 50,50,150,120.
    const DrawObject blurredOver = doc->objects.at(1);
    QCOMPARE((QList<int>{blurredOver.left, blurredOver.top, blurredOver.right, blurredOver.bottom}),
             (QList<int>{50, 50, 150, 120}));

    pickTool("bt_crop");
    // Cropping from (150,120) to (350,270) leaves 200×150.
    drag(QPoint(150, 120), QPoint(350, 270));
    QCOMPARE(doc->screenImage.size(), QSize(200, 150));
    const DrawObject& kept = doc->objects.at(1);
    QCOMPARE(kept.kind, k.KindSquare);
    // The rectangle shifts by (-150,-120): 50 → -100, 50 → -70, 150 → 0 and 120 → 0.
    QCOMPARE((QList<int>{kept.left, kept.top, kept.right, kept.bottom}),
             (QList<int>{-100, -70, 0, 0}));
}

void TestEditorWindow::pointsFollowScrollingAndCentring()
{
    // Smaller than the viewport: centred, the offset is taken off.
    QVERIFY(canvas->x() > 0);
    pickTool("bt_tool_line");
    drag(QPoint(30, 40), QPoint(90, 40));
    // Recorded at (30,40) in picture coordinates, with the centring offset removed.
    QCOMPARE((QList<int>{doc->objects.last().x1, doc->objects.last().y1}), (QList<int>{30, 40}));

    // Larger than the screen allows: scrolled, the scroll offset is added.
    load(QSize(2600, 1600));
    auto* area = window->findChild<QScrollArea*>();
    // Polled until the layout gives the scroll bars room for the offsets used.
    QTRY_VERIFY(area->horizontalScrollBar()->maximum() >= 500);
    QTRY_VERIFY(area->verticalScrollBar()->maximum() >= 300);
    area->horizontalScrollBar()->setValue(500);
    area->verticalScrollBar()->setValue(300);
    // The canvas moves by the scroll offset.
    QTRY_COMPARE(canvas->pos(), QPoint(-500, -300));
    pickTool("bt_tool_line");
    const QPoint viewportPoint(100, 120);
    // Viewport (100,120) plus scroll (500,300) is picture point (600,420).
    const QPoint at = area->viewport()->mapTo(window, viewportPoint);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    // A single 40-pixel move, past the drag threshold.
    QTest::mouseMove(window->windowHandle(), at + QPoint(40, 0));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 0));
    QCOMPARE((QList<int>{doc->objects.last().x1, doc->objects.last().y1}), (QList<int>{600, 420}));
}

// The canvas as the X server shows it: grabbed from the screen.
void TestEditorWindow::whatTheScreenShows()
{
    // Grabs the screen area behind the canvas; window 0 means the whole screen. Pending paints are
    // processed first.
    const auto shown = [this] {
        QApplication::processEvents();
        const QRect area(canvas->mapToGlobal(QPoint(0, 0)), canvas->size());
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage();
    };
    // Strongly blue: blue above 200, red and green below 80.
    const auto blue = [](const QImage& img, int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.blue() > 200 && c.red() < 80 && c.green() < 80;
    };
    // A blue pen of size 4, set on the tool state directly.
    doc->toolState->color = Qt::blue;
    doc->toolState->size = 4;
    pickTool("bt_tool_square");
    // Pressed and moved but not released yet.
    press(QPoint(50, 50));
    moveTo(QPoint(100, 90));
    moveTo(QPoint(150, 120));
    // Drawn while dragging.
    QTRY_VERIFY(blue(shown(), 50, 85));
    release(QPoint(150, 120));
    QImage img = shown();
    // The left and right edges at y 85 are blue. Unfilled, the middle is white, and (46,46),
    // outside the corner, is white too.
    QVERIFY(blue(img, 50, 85));
    QVERIFY(blue(img, 150, 85));
    QCOMPARE(img.pixelColor(100, 85), QColor(Qt::white));
    QCOMPARE(img.pixelColor(46, 46), QColor(Qt::white));

    click(QPoint(100, 85)); // select it: handles at the corners
    // A corner handle reaches (46,46), four pixels outside the rectangle.
    QTRY_VERIFY(shown().pixelColor(46, 46) != QColor(Qt::white));
    img = shown();
    // The opposite corner's handle reaches (154,124).
    QVERIFY(img.pixelColor(154, 124) != QColor(Qt::white));
    // The top edge's midpoint shows no handle; handles sit only at the corners.
    QCOMPARE(img.pixelColor(100, 46), QColor(Qt::white));
}

void TestEditorWindow::typeTwoLines()
{
    pickTool("bt_tool_text");
    click(QPoint(40, 50));
    QVERIFY(input->isVisible());
    QTRY_VERIFY(input->hasFocus());
    // Typing starts with the caret at 0.
    QCOMPARE(doc->toolState->cursorPos, 0);
    type(QStringLiteral("ab"));
    key(Qt::Key_Return);
    type(QStringLiteral("c"));
    // Return adds a line break inside the text; it does not finish it.
    QCOMPARE(doc->toolState->text, QStringLiteral("ab\nc"));
    // The caret sits after "ab\nc", at position 4.
    QCOMPARE(doc->toolState->cursorPos, 4);
    key(Qt::Key_Escape);

    QVERIFY(!input->isVisible());
    // Escape records the text as one record and one state.
    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->history.size(), 2);
    const DrawObject& t = doc->objects.last();
    const int size = doc->toolState->size;
    QCOMPARE(t.kind, k.KindText);
    QCOMPARE(t.text, QStringLiteral("ab\nc"));
    QCOMPARE(t.size, size);
    // Two lines tall, and as wide as "ab".
    QCOMPARE(t.height, 2 * TextMetrics::lineHeight(size));
    QCOMPARE(t.width, TextMetrics::metrics(size).horizontalAdvance(QStringLiteral("ab")));
    QCOMPARE((QList<int>{t.x1, t.y1, t.x2, t.y2}),
             (QList<int>{40, 50, 40 + t.width, 50 + t.height}));
    // -1 marks no edit in progress, both in the record and in the tool. The tool's text and the
    // input are emptied.
    QCOMPARE(t.cursorPos, -1);
    QCOMPARE(doc->toolState->cursorPos, -1);
    QVERIFY(doc->toolState->text.isEmpty());
    QVERIFY(input->toPlainText().isEmpty());
}

void TestEditorWindow::escapeWithoutTypingRecordsNothing()
{
    pickTool("bt_tool_text");
    click(QPoint(40, 50));
    QTRY_VERIFY(input->hasFocus());
    key(Qt::Key_Escape);
    QVERIFY(!input->isVisible());
    // Nothing typed: no record, no state, and the tool stops drawing.
    QCOMPARE(doc->objects.size(), 1);
    QCOMPARE(doc->history.size(), 1);
    QCOMPARE(doc->toolState->cursorPos, -1);
    QVERIFY(!doc->toolState->drawing);
}

void TestEditorWindow::clickAwayFinishesAndStartsAnew()
{
    pickTool("bt_tool_text");
    click(QPoint(40, 50));
    QTRY_VERIFY(input->hasFocus());
    type(QStringLiteral("xy"));
    // A click elsewhere records "xy" at its own point and opens a new entry at the click.
    click(QPoint(200, 150));
    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->objects.last().text, QStringLiteral("xy"));
    QCOMPARE(doc->objects.last().x1, 40);
    QCOMPARE(doc->history.size(), 2);
    // A new entry runs at the new point.
    QCOMPARE(doc->toolState->cursorPos, 0);
    // The new entry is already in progress at (200,150).
    QVERIFY(doc->toolState->drawing);
    QCOMPARE((QList<int>{doc->toolState->x1, doc->toolState->y1}), (QList<int>{200, 150}));
    QTRY_VERIFY(input->hasFocus());
    type(QStringLiteral("z"));
    // Picking a tool finishes it too.
    pickTool("bt_tool_line");
    // The line tool's pick recorded "z" as a third record.
    QCOMPARE(doc->objects.size(), 3);
    QCOMPARE(doc->objects.last().text, QStringLiteral("z"));
}

void TestEditorWindow::noSelectionInTheInput()
{
    pickTool("bt_tool_text");
    click(QPoint(40, 50));
    QTRY_VERIFY(input->hasFocus());
    type(QStringLiteral("abc"));
    // Shift+Left moves the caret from 3 to 1 without selecting.
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(!input->textCursor().hasSelection());
    QCOMPARE(doc->toolState->cursorPos, 1);
    // Select-all reports no cursor move; it must not leave a selection either.
    key(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!input->textCursor().hasSelection());
    type(QStringLiteral("d"));
    // The d lands at the end, so select-all left the caret there rather than at 1.
    QCOMPARE(doc->toolState->text, QStringLiteral("abcd"));
}

void TestEditorWindow::reeditTextComesBackOnTop()
{
    pickTool("bt_tool_text");
    click(QPoint(40, 50));
    QTRY_VERIFY(input->hasFocus());
    type(QStringLiteral("hello"));
    key(Qt::Key_Escape);
    // A line drawn after the text sits above it: picture record, text, line.
    addRecord(k.KindLine, 20, 200, 300, 200);
    QCOMPARE(doc->objects.size(), 3);
    const int states = doc->history.size();

    // A double click inside the first line of the text.
    const int h = TextMetrics::lineHeight(doc->objects[1].size);
    doubleClick(QPoint(45, 50 + h / 2));
    QCOMPARE(doc->objects.size(), 2); // taken out while edited
    QCOMPARE(doc->toolState->text, QStringLiteral("hello"));
    // The caret starts at the end, position 5.
    QCOMPARE(doc->toolState->cursorPos, 5);
    QCOMPARE(doc->toolState->kind, k.KindText);
    QTRY_VERIFY(input->hasFocus());
    key(Qt::Key_Escape);

    // The text comes back on top, at its old point, with the line now at index 1. Even unchanged,
    // it adds one state.
    QCOMPARE(doc->objects.size(), 3);
    QCOMPARE(doc->objects.last().text, QStringLiteral("hello"));
    QCOMPARE((QList<int>{doc->objects.last().x1, doc->objects.last().y1}), (QList<int>{40, 50}));
    QCOMPARE(doc->objects[1].kind, k.KindLine);
    QCOMPARE(doc->history.size(), states + 1);

    // Editing for real: the caret sits at the end.
    doubleClick(QPoint(45, 50 + h / 2));
    QTRY_VERIFY(input->hasFocus());
    type(QStringLiteral("!"));
    key(Qt::Key_Escape);
    QCOMPARE(doc->objects.last().text, QStringLiteral("hello!"));
}

// Whatever tool is chosen, a double click on a text opens it for typing
// again; the whole edit is one step of the history.
void TestEditorWindow::reeditTextWithAnyTool_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("drawOver");
    // Each row pairs a tool with the drawing-over setting.
    QTest::newRow("text") << "bt_tool_text" << false;
    QTest::newRow("arrow") << "bt_tool_arrow" << false;
    QTest::newRow("arrow drawing over") << "bt_tool_arrow" << true;
    QTest::newRow("pen drawing over") << "bt_tool_pen" << true;
    QTest::newRow("step") << "bt_tool_step" << false;
    QTest::newRow("crop") << "bt_crop" << false;
    QTest::newRow("blur") << "bt_tool_blur" << false;
}

void TestEditorWindow::reeditTextWithAnyTool()
{
    QFETCH(QString, tool);
    QFETCH(bool, drawOver);
    // init() sets the setting back to false for the next row.
    AppSettings::setValue(Keys::drawOverAnnotations, drawOver);
    addRecord(k.KindLine, 20, 200, 300, 200);
    DrawObject note;
    note.kind = k.KindText;
    note.size = 4;
    note.color = Qt::blue;
    note.text = QStringLiteral("hello");
    note.x1 = 40;
    note.y1 = 50;
    note.cursorPos = -1;
    // measure() fills in the note's width and height, which its hit area needs.
    TextMetrics::measure(note);
    // Under the line, above the picture's own record.
    const int at = doc->objects.size() - 1;
    doc->objects.insert(at, note);
    // Records the insertion as a state of its own.
    doc->pushHistory();
    if (!tool.isEmpty())
        pickTool(tool.toLatin1().constData());
    // The stack before the edit, for comparison after the undo.
    const QList<DrawObject> before = doc->objects;
    const int states = doc->history.size();

    // Halfway down the first line, five pixels in from its start.
    doubleClick(QPoint(45, 50 + TextMetrics::lineHeight(note.size) / 2));
    QTRY_VERIFY(input->hasFocus());
    QCOMPARE(doc->toolState->text, QStringLiteral("hello"));
    type(QStringLiteral(" you"));
    key(Qt::Key_Escape);
    // Taken out while edited, then put back, so the count is unchanged.
    QCOMPARE(doc->objects.size(), before.size());
    // The edited text comes back on top with its colour.
    QCOMPARE(doc->objects.last().text, QStringLiteral("hello you"));
    QCOMPARE(doc->objects.last().color, QColor(Qt::blue));
    QCOMPARE(doc->history.size(), states + 1);

    // One undo brings back the text as it was, where it was.
    QTest::mouseClick(window->findChild<QPushButton*>("bt_undo"), Qt::LeftButton);
    // After one undo, every record has its old kind, text and corners, and the note is back under
    // the line.
    QCOMPARE(doc->objects.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(doc->objects[i].kind, before[i].kind);
        QCOMPARE(doc->objects[i].text, before[i].text);
        QCOMPARE(QRect(QPoint(doc->objects[i].x1, doc->objects[i].y1),
                       QPoint(doc->objects[i].x2, doc->objects[i].y2)),
                 QRect(QPoint(before[i].x1, before[i].y1), QPoint(before[i].x2, before[i].y2)));
    }
}

void TestEditorWindow::undoWhileTypingCommitsFirst()
{
    addRecord(k.KindLine, 20, 200, 300, 200);
    pickTool("bt_tool_text");
    // The line gives a base state and a line state before typing starts.
    click(QPoint(40, 50));
    QTRY_VERIFY(input->hasFocus());
    type(QStringLiteral("note"));
    QTest::mouseClick(window->findChild<QPushButton*>("bt_undo"), Qt::LeftButton);
    // The undo first records "note" as a third state and then steps back from it.
    QCOMPARE(doc->history.size(), 3);
    QCOMPARE(doc->history.last().last().text, QStringLiteral("note"));
    // Index 1 is the line's state, zero-based.
    QCOMPARE(doc->historyIndex, 1);
    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->objects.last().kind, k.KindLine);
    // The input closes with the undo.
    QVERIFY(!input->isVisible());
    QTest::mouseClick(window->findChild<QPushButton*>("bt_redo"), Qt::LeftButton);
    QCOMPARE(doc->objects.last().text, QStringLiteral("note"));
}

void TestEditorWindow::textOnTheFirstClickAfterATool()
{
    // A tool's key takes effect at once: a click right after it is the
    // tool's first click, and the text box it opens stays open.
    addRecord(k.KindSquare, 50, 50, 150, 120);
    // 5 picks the text tool, and the click follows at once.
    key(Qt::Key_5);
    click(QPoint(200, 200));
    // Polled, because the key's click is animated.
    QTRY_VERIFY(window->findChild<QPushButton*>("bt_tool_text")->isChecked());
    QVERIFY(input->isVisible());
    QTRY_VERIFY(input->hasFocus());
    type(QStringLiteral("Hi"));
    key(Qt::Key_Escape);
    // The picture's record, the rectangle and the text.
    QCOMPARE(doc->objects.size(), 3);
    QCOMPARE(doc->objects.last().text, QStringLiteral("Hi"));
    QCOMPARE((QList<int>{doc->objects.last().x1, doc->objects.last().y1}), (QList<int>{200, 200}));

    // Crop's key and a drag right after it crop.
    key(Qt::Key_1);
    drag(QPoint(10, 10), QPoint(310, 260));
    // Cropping from (10,10) to (310,260) leaves 300×250.
    QCOMPARE(doc->screenImage.size(), QSize(300, 250));
}

// Creates the application and runs each private slot with init() and cleanup() around it.
QTEST_MAIN(TestEditorWindow)
#include "tst_editorwindow.moc"
