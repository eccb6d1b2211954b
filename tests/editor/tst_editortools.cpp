// SPDX-License-Identifier: GPL-3.0-or-later
// The later drawing tools as a user drives them on the real editor window:
// picked by their keys, drawn with the mouse, checked in the exported
// pixels; their history (move, restack, undo, redo), the numbering of steps,
// selecting and deleting, opacity, text styles and zoom.
#include "core/appsettings.h"
#include "editor/canvaszoom.h"
#include "editor/editordocument.h"
#include "editor/maineditor.h"
#include "editor/screenshot.h"
#include "editor/textmetrics.h"
#include "editor/toolrow.h"
#include "testenv.h"
#include "testrecords.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

namespace {

// Six moves between press and release. The bends alternate on steps one to five, and the sixth
// move lands exactly on the target, so the release point and the last move agree.
constexpr int dragSteps = 6;

// Near enough (antialiasing, rounding of blends).
bool near(QRgb a, QRgb b, int by = 8)
{
    // Compares the three colour channels one by one and ignores alpha. With the default of 8,
    // qRgb(255,127,127) passes against qRgb(255,120,130), but a 9 in any channel fails.
    return std::abs(qRed(a) - qRed(b)) <= by && std::abs(qGreen(a) - qGreen(b)) <= by &&
           std::abs(qBlue(a) - qBlue(b)) <= by;
}

// Formats a colour as "(r,g,b)" for failure messages.
QString colorText(QRgb c)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

} // namespace

// Each test gets a fresh Screenshot window from init(), and cleanup() deletes it. doc and canvas
// are borrowed from that window and are valid only while it lives.
class TestEditorTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolsDrawWithTheMouse_data();
    void toolsDrawWithTheMouse();
    void everyKindMovesRestacksAndUndoes_data();
    void everyKindMovesRestacksAndUndoes();
    void stepsStayConsecutive();
    void clickSelectsAndDeleteRemoves();
    void opacityOfTheSelectedShape();
    void textOutlinedOrOnABox();
    void zoomedDrawingLandsOnTheSamePixels();
    void wheelZoomKeepsThePixelUnderThePointer();
    void largeCaptureOpensFitted();
    void zoomButtonsShowAndSetTheZoom();
    void everyToolInOnePicture();

private:
    void load(const QImage& picture);
    QPoint inWindow(const QPoint& canvasPoint) const;
    void drag(const QPoint& from, const QPoint& to);
    void click(const QPoint& p);
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // The fill choice by its key.
    void setFill(bool on);
    QImage exported() const;

    // Owned by the test. load() and cleanup() delete it.
    Screenshot* window = nullptr;
    EditorDocument* doc = nullptr;
    MainEditor* canvas = nullptr;
    // A default record used only to name the kind constants, as in k.KindLine.
    const DrawObject k{};
};

void TestEditorTools::initTestCase()
{
    // Tests delete and recreate the window, so closing the last one must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    // Any network request the app makes goes to a local address rather than off the machine.
    TestEnv::pointEndpointsAt(QStringLiteral("http://127.0.0.1:9/"));
}

void TestEditorTools::init()
{
    // The 400×300 white picture every test starts from unless it loads its own.
    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    load(white);
}

void TestEditorTools::cleanup()
{
    // Nulled after deletion so that the next load() deletes nothing twice.
    delete window;
    window = nullptr;
}

void TestEditorTools::load(const QImage& picture)
{
    // The old window goes before the settings are written and the new window is built, so the new
    // one starts from these values. Deleting null is a no-op on the first call.
    delete window;
    // The pen the previous window kept (a grab takes the record's).
    AppSettings::setValue(Keys::colorTool, QStringLiteral("red"));
    AppSettings::setValue(Keys::highlighterColor, Keys::highlighterColor.defaultValue());
    // Pen size 7 for every window, whatever an earlier test left.
    AppSettings::setValue(Keys::sizeTool, 7);
    window = new Screenshot;
    doc = window->document();
    canvas = window->editorCanvas();
    window->showCapture(QPixmap::fromImage(picture));
    // Keys are sent to the window handle, so the window must be active before any test types.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_VERIFY(canvas->isVisible());
}

// At zoom z, picture pixel p covers screen pixels p*z up to (p+1)*z, and this picks the one
// holding its centre. For p = 41 at z = 2: floor(41.5 * 2) = 83, one of the two screen pixels 82
// and 83 that show it. At z = 1 the point is unchanged.
QPoint TestEditorTools::inWindow(const QPoint& canvasPoint) const
{
    // The middle of the screen pixels that show the picture pixel.
    const qreal z = canvas->zoom();
    const QPoint shown(qFloor((canvasPoint.x() + 0.5) * z), qFloor((canvasPoint.y() + 0.5) * z));
    // mapTo adds the canvas's offset inside the scroll area, whether from centring or from
    // scrolling.
    return canvas->mapTo(window, shown);
}

void TestEditorTools::drag(const QPoint& from, const QPoint& to)
{
    // Events go through the QWindow, so they take the same path as real input instead of going
    // straight to a widget.
    QWindow* handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, inWindow(from));
    // Intermediate points are interpolated with integer division. From (40,200) to (340,200), step
    // 1 goes to (90,206) and step 2 to (140,194); step 6 has no bend and reaches (340,200).
    for (int i = 1; i <= dragSteps; ++i) {
        // A bend on the way, for the freehand tools.
        const QPoint bend(0, i == dragSteps ? 0 : (i % 2 ? 6 : -6));
        QTest::mouseMove(handle, inWindow(from + (to - from) * i / dragSteps + bend));
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow(to));
}

void TestEditorTools::click(const QPoint& p)
{
    // A click with no move, for tools that act on a click (step, text) and for selecting.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow(p));
}

void TestEditorTools::key(Qt::Key k, Qt::KeyboardModifiers mods)
{
    // Sent to the window handle, so the key reaches whatever widget has focus.
    QTest::keyClick(window->windowHandle(), k, mods);
}

void TestEditorTools::setFill(bool on)
{
    // G toggles the fill, so it is pressed only when the state differs. The check then proves one
    // press flipped it.
    if (window->toolRow()->fill() != on)
        key(Qt::Key_G);
    QCOMPARE(window->toolRow()->fill(), on);
}

QImage TestEditorTools::exported() const
{
    // A copy of the document's picture. exportTo paints the annotations onto the copy and leaves
    // the document's picture unchanged.
    QPixmap picture = doc->screenImage;
    // A shape just drawn may still be selected. Clearing first makes the export show every shape
    // unselected.
    doc->clearSelection();
    canvas->exportTo(&picture);
    // RGB32 keeps alpha opaque, so pixel() can be compared directly with qRgb values.
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

void TestEditorTools::toolsDrawWithTheMouse_data()
{
    // Qt::Key and the kinds are stored as int so that they fit a test column.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // Picture pixels and the colour each must have in the export.
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QRgb>>("colours");
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    // The box (50,50)-(250,150) gives an ellipse centred at (150,100) with radii 100 and 50.
    // (50,100) and (150,50) lie on the outline; (120,130) lies inside, which stays white when
    // unfilled.
    QTest::newRow("ellipse outline")
        << int(Qt::Key_E) << k.KindEllipse << false << QPoint(50, 50) << QPoint(250, 150)
        << QList<QPoint>{{50, 100}, {150, 50}, {120, 130}} << QList<QRgb>{red, red, white};
    // Filled, the centre (150,100) is red. (52,52) is inside the box but outside the ellipse, so
    // it stays white.
    QTest::newRow("ellipse filled")
        << int(Qt::Key_E) << k.KindEllipse << true << QPoint(50, 50) << QPoint(250, 150)
        << QList<QPoint>{{50, 100}, {150, 100}, {52, 52}} << QList<QRgb>{red, red, white};
    // A horizontal stroke at y 200 that wiggles by ±6 on the way. Both ends are red, and
    // (190,260), 60 below, is untouched.
    QTest::newRow("pen") << int(Qt::Key_F) << k.KindPen << false << QPoint(40, 200)
                         << QPoint(340, 200) << QList<QPoint>{{40, 200}, {340, 200}, {190, 260}}
                         << QList<QRgb>{red, red, white};
    // Multiplied in its own translucent yellow, not the pen's red: the dark
    // bar (y 95..105) stays black, paper turns a light yellow.
    const QRgb marked = qRgb(255, 255, 153);
    // The stroke along y 100 crosses the black bar. At (180,100) black stays black; at (180,90),
    // above the bar, the paper takes the highlight; at (180,140) it stays white.
    QTest::newRow("highlighter") << int(Qt::Key_H) << k.KindHighlighter << false << QPoint(60, 100)
                                 << QPoint(300, 100)
                                 << QList<QPoint>{{180, 100}, {180, 90}, {180, 140}}
                                 << QList<QRgb>{black, marked, white};
    // With fill on, the highlighter marks the whole box 60..300 × 80..120. (180,85) lies in the
    // box above the bar.
    QTest::newRow("highlighter box")
        << int(Qt::Key_H) << k.KindHighlighter << true << QPoint(60, 80) << QPoint(300, 120)
        << QList<QPoint>{{180, 100}, {180, 85}, {180, 140}} << QList<QRgb>{black, marked, white};
    // A click places a step: a red disc with a light number.
    QTest::newRow("step") << int(Qt::Key_N) << k.KindStep << false << QPoint(200, 200)
                          << QPoint(200, 200) << QList<QPoint>{{200 - 15, 200}, {200, 240}}
                          << QList<QRgb>{red, white};
}

void TestEditorTools::toolsDrawWithTheMouse()
{
    QFETCH(int, key);
    QFETCH(int, kind);
    QFETCH(bool, fill);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QRgb>, colours);

    // The black bar covers x 150..209 and y 95..105. Only the highlighter rows probe it; the other
    // rows' points avoid it.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 95; y <= 105; ++y)
        for (int x = 150; x < 210; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    load(picture);
    // The fill is set before the tool key, and the chosen tool then draws with it.
    setFill(fill);
    // this-> is needed because the fetched int named key hides the member function.
    this->key(Qt::Key(key));
    QCOMPARE(doc->toolState->kind, kind);
    if (from == to)
        click(from);
    else
        drag(from, to);
    // Two objects: the picture's own record at index 0 and the one shape drawn.
    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->objects.last().kind, kind);
    QVERIFY(doc->canUndo());

    const QImage out = exported();
    for (int i = 0; i < points.size(); ++i) {
        const QRgb got = out.pixel(points.at(i));
        // The tolerance of 40 absorbs antialiasing at the probed edges and the highlighter's
        // blend.
        QVERIFY2(near(got, colours.at(i), 40), qPrintable(QStringLiteral("at %1,%2: %3")
                                                              .arg(points.at(i).x())
                                                              .arg(points.at(i).y())
                                                              .arg(colorText(got))));
    }
    // What the screen shows is what leaves.
    QCOMPARE(canvas->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(points.first()),
             out.pixel(points.first()));
}

void TestEditorTools::everyKindMovesRestacksAndUndoes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("grab");
    // Pixelate fills its box, so its centre grabs it.
    QTest::newRow("pixelate") << k.KindPixelate << QPoint(100, 100);
    // (60,100) is the left point of the ellipse in the box 60..140, which is on its outline.
    QTest::newRow("ellipse") << k.KindEllipse << QPoint(60, 100);
    // The path starts at the record's first point, so (60,60) lies on the stroke.
    QTest::newRow("pen") << k.KindPen << QPoint(60, 60);
    QTest::newRow("highlighter") << k.KindHighlighter << QPoint(60, 60);
    QTest::newRow("step") << k.KindStep << QPoint(100, 100);
}

void TestEditorTools::everyKindMovesRestacksAndUndoes()
{
    QFETCH(int, kind);
    QFETCH(QPoint, grab);
    // A record of the kind under a line, as the tools leave them.
    DrawObject r = TestRecords::record(kind, 60, 60, 140, 140, Qt::blue, 5);
    // A path for the freehand kinds, relative to the record's origin. The check after the move
    // relies on this: the path stays the same while x1 and y1 shift.
    if (kind == k.KindPen || kind == k.KindHighlighter)
        r.path = QPolygon({QPoint(0, 0), QPoint(40, 40), QPoint(80, 80)});
    // A step is a single point.
    if (kind == k.KindStep)
        r = TestRecords::record(kind, 100, 100, 100, 100, Qt::blue, 5);
    // The records are pushed by hand, so redo states are dropped first and the recorded state
    // follows the current one.
    doc->truncateRedo();
    // The shape lands at index 1 and the line at index 2, above the picture's record.
    doc->objects << r << TestRecords::line(20, 250, 380, 250, Qt::black, 3);
    // This state is where the second undo below returns.
    doc->recordState();
    canvas->update();

    // Grab and move it.
    drag(grab, grab + QPoint(30, 20));
    const DrawObject moved = doc->objects.at(1);
    // The drag's last move has no bend, so the shift is exactly (30,20).
    QCOMPARE(QPoint(moved.x1, moved.y1), QPoint(r.x1, r.y1) + QPoint(30, 20));
    QCOMPARE(moved.path, r.path);
    // Still selected: one step up the stack, above the line.
    QCOMPARE(doc->selectedObjectIndex(), 1);
    // Ctrl+Up raises the selected shape one place.
    key(Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(doc->objects.at(2).kind, kind);
    // History size after the move and the restack.
    const int states = doc->history.size();

    // The first undo reverses the restack, so the shape is back at index 1.
    window->findChild<QPushButton*>(QStringLiteral("bt_undo"))->click();
    QCOMPARE(doc->objects.at(1).kind, kind);
    // The second undo reverses the move.
    window->findChild<QPushButton*>(QStringLiteral("bt_undo"))->click();
    QCOMPARE(doc->objects.at(1).x1, r.x1);
    // Two redos reapply both steps.
    window->findChild<QPushButton*>(QStringLiteral("bt_redo"))->click();
    window->findChild<QPushButton*>(QStringLiteral("bt_redo"))->click();
    QCOMPARE(doc->objects.at(2).kind, kind);
    QCOMPARE(doc->objects.at(2).x1, r.x1 + 30);
    // Undo and redo only move within the history; they add no states.
    QCOMPARE(doc->history.size(), states);
}

void TestEditorTools::stepsStayConsecutive()
{
    // Joins the step numbers in stack order, so "1 2 3" means three steps numbered from the bottom
    // up.
    const auto numbers = [this] {
        QStringList shown;
        for (const DrawObject& o : doc->objects)
            if (o.kind == o.KindStep)
                shown << o.text;
        return shown.join(QLatin1Char(' '));
    };
    key(Qt::Key_N);
    // Three clicks on empty canvas place three steps.
    for (int x : {60, 160, 260})
        click(QPoint(x, 100));
    QCOMPARE(numbers(), QStringLiteral("1 2 3"));

    // The middle one selected by a click and deleted: no gap.
    click(QPoint(160, 100));
    // Index 2 because index 0 is the picture's record and the steps sit at 1, 2 and 3.
    QCOMPARE(doc->selectedObjectIndex(), 2);
    key(Qt::Key_Delete);
    QCOMPARE(numbers(), QStringLiteral("1 2"));
    // The step placed next follows on.
    click(QPoint(160, 200));
    QCOMPARE(numbers(), QStringLiteral("1 2 3"));
    // Undo twice: the deleted one is back in its place.
    key(Qt::Key_Z, Qt::ControlModifier);
    // Polled until it holds, since the shortcut's effect is not checked immediately.
    QTRY_COMPARE(numbers(), QStringLiteral("1 2"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(numbers(), QStringLiteral("1 2 3"));
    // The restored step is the original at x 160, not the one placed after the delete.
    QCOMPARE(doc->objects.at(2).x1, 160);

    // The first number is a setting.
    window->findChild<QSpinBox*>(QStringLiteral("stepStart"))->setValue(5);
    QCOMPARE(numbers(), QStringLiteral("5 6 7"));
    // A new window shows whether the setting outlives the old one.
    delete window;
    window = nullptr;
    init();
    QCOMPARE(window->findChild<QSpinBox*>(QStringLiteral("stepStart"))->value(), 5);
    key(Qt::Key_N);
    click(QPoint(60, 100));
    QCOMPARE(numbers(), QStringLiteral("5"));
    // Reset to 1, because the value is kept across windows and tests.
    window->findChild<QSpinBox*>(QStringLiteral("stepStart"))->setValue(1);
}

void TestEditorTools::clickSelectsAndDeleteRemoves()
{
    key(Qt::Key_E);
    // An ellipse in the box 40..140 × 40..120, then a pen stroke.
    drag(QPoint(40, 40), QPoint(140, 120));
    key(Qt::Key_F);
    drag(QPoint(200, 60), QPoint(360, 60));
    // The picture's record plus the two shapes.
    QCOMPARE(doc->objects.size(), 3);
    // A click on the ellipse's edge selects it alone.
    click(QPoint(40, 80));
    QCOMPARE(doc->selectedObjectIndex(), 1);
    QCOMPARE(doc->objects.at(2).selected, false);
    key(Qt::Key_Delete);
    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->objects.at(1).kind, k.KindPen);
    key(Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(doc->objects.size(), 3);
    QCOMPARE(doc->objects.at(1).kind, k.KindEllipse);
    // A click on empty canvas selects nothing; Delete then removes nothing.
    click(QPoint(300, 250));
    key(Qt::Key_Delete);
    QCOMPARE(doc->objects.size(), 3);
}

void TestEditorTools::opacityOfTheSelectedShape()
{
    auto* slider = window->findChild<QSlider*>(QStringLiteral("opacitySlider"));
    // Full opacity first, so the first check sees pure red.
    slider->setValue(100);
    key(Qt::Key_E);
    setFill(true);
    drag(QPoint(40, 40), QPoint(200, 160));
    // (120,100) is inside the filled ellipse.
    QCOMPARE(exported().pixel(120, 100), qRgb(255, 0, 0));
    // A click inside the filled shape selects it.
    click(QPoint(120, 100));
    const int states = doc->history.size();
    // Moving the slider with a shape selected changes that shape and records exactly one state.
    slider->setValue(50);
    QCOMPARE(doc->history.size(), states + 1);
    QCOMPARE(doc->objects.at(1).opacity, 0.5f);
    // Half-opaque red over white: green and blue blend to about 255/2 = 127.5, within 3 of 127.
    QVERIFY(near(exported().pixel(120, 100), qRgb(255, 127, 127), 3));
    // New shapes start at the chosen opacity; the choice is kept.
    QCOMPARE(window->toolRow()->opacity(), 0.5);
    // Both choices are kept in settings, so they are put back for later tests.
    slider->setValue(100);
    setFill(false);
}

void TestEditorTools::textOutlinedOrOnABox()
{
    // Mid-grey paper: red text alone gives no near-white pixels, while an outline or box gives
    // many.
    QImage grey(400, 300, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    // Style 0 is plain, 1 is outlined and 2 is on a box.
    for (int style = 0; style < 3; ++style) {
        // Each style is checked on a new window.
        load(grey);
        // O steps through the text styles until the wanted one is current.
        while (window->toolRow()->textStyle() != style)
            key(Qt::Key_O);
        window->findChild<QPushButton*>(QStringLiteral("bt_tool_text"))->click();
        click(QPoint(40, 40));
        // The click opens the text input. Typing waits until some widget has focus and sends the
        // keys to it.
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MW"));
        // Escape finishes the text and records it.
        key(Qt::Key_Escape);
        QCOMPARE(doc->objects.last().textStyle, style);
        // Red text alone; with a light outline; on a light box (which
        // also fills the room under the letters).
        const QImage out = exported();
        // Counts near-white pixels, within 30 per channel, in the 120×80 area around the text.
        int light = 0;
        for (int y = 30; y < 110; ++y)
            for (int x = 30; x < 150; ++x)
                light += near(out.pixel(x, y), qRgb(255, 255, 255), 30);
        QVERIFY2(style == 0 ? light == 0 : light > 100, qPrintable(QString::number(light)));
        // Two pixels above the bottom of the first line at x 50, below the letters. Only the box
        // covers it.
        const QRgb under = out.pixel(50, 40 + TextMetrics::lineHeight(doc->toolState->size) - 2);
        QCOMPARE(near(under, qRgb(255, 255, 255)), style == 2);
    }
    // Back to plain text for later tests.
    while (window->toolRow()->textStyle() != 0)
        key(Qt::Key_O);
}

void TestEditorTools::zoomedDrawingLandsOnTheSamePixels()
{
    // Enlarged, every picture pixel is a screen pixel or more to point at.
    for (qreal zoom : {1.0, 1.25, 1.25 * 1.25, 2.0, 3.0}) {
        // A fresh window for each zoom.
        init();
        window->canvasZoom()->setZoom(zoom, QPoint());
        // The canvas is the picture scaled and rounded. At 1.5625 it becomes 625×469, since 300 ×
        // 1.5625 = 468.75.
        QTRY_COMPARE(canvas->size(), QSize(qRound(400 * zoom), qRound(300 * zoom)));
        // 4 picks the rectangle tool.
        key(Qt::Key_4);
        drag(QPoint(41, 37), QPoint(203, 151));
        const DrawObject& r = doc->objects.last();
        // inWindow() aims at pixel centres, so the recorded corners match the picture points
        // exactly at every zoom.
        QCOMPARE(QRect(QPoint(r.x1, r.y1), QPoint(r.x2, r.y2)),
                 QRect(QPoint(41, 37), QPoint(203, 151)));
    }
}

void TestEditorTools::wheelZoomKeepsThePixelUnderThePointer()
{
    // Bigger than the window, so it opens fitted below 100 %.
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::white);
    load(big);
    // Opened fitted; Ctrl+wheel steps in around the pointer.
    QVERIFY(canvas->zoom() < 1.0);
    auto* area = window->findChild<QScrollArea*>();
    // At 100 %, scrolled to the middle: room to zoom around any point.
    window->canvasZoom()->setZoom(1.0, QPoint());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum() / 2);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
    // A point a third of the way across the viewport, off its centre, so that zooming around it
    // differs from zooming around the middle.
    const QPoint at(area->viewport()->width() / 3, area->viewport()->height() / 2);
    // The picture point under the viewport point: mapped onto the canvas, then divided by the
    // zoom.
    const auto pictureUnder = [&] {
        const QPoint onCanvas = canvas->mapFrom(area->viewport(), at);
        return QPointF(onCanvas) / canvas->zoom();
    };
    const QPointF before = pictureUnder();
    for (int i = 0; i < 3; ++i) {
        // Three notches of 120 each, with Ctrl held, sent straight to the viewport.
        QWheelEvent wheel(QPointF(at), area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
    }
    QVERIFY(canvas->zoom() > 1.0);
    const QPointF after = pictureUnder();
    // Under two picture pixels of drift allows for scroll values being whole numbers.
    QVERIFY2(QLineF(before, after).length() < 2.0, qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                                                                  .arg(before.x())
                                                                  .arg(before.y())
                                                                  .arg(after.x())
                                                                  .arg(after.y())));
    // Ctrl+minus steps out, Ctrl+0 fits again.
    const qreal in = canvas->zoom();
    key(Qt::Key_Minus, Qt::ControlModifier);
    // One step out divides the zoom by CanvasZoom::step exactly.
    QCOMPARE(canvas->zoom(), in / CanvasZoom::step);
    key(Qt::Key_0, Qt::ControlModifier);
    // Fitted means the scroll bars have no range left.
    QTRY_VERIFY(area->horizontalScrollBar()->maximum() == 0 &&
                area->verticalScrollBar()->maximum() == 0);
}

void TestEditorTools::largeCaptureOpensFitted()
{
    // A screen-sized picture cannot fit beside the window's own controls, so it opens below 100 %.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QImage full(screen, QImage::Format_RGB32);
    full.fill(Qt::white);
    load(full);
    auto* area = window->findChild<QScrollArea*>();
    QVERIFY(canvas->zoom() < 1.0);
    QTRY_VERIFY(area->horizontalScrollBar()->maximum() == 0 &&
                area->verticalScrollBar()->maximum() == 0);
    // A small one stays at 100 %.
    init();
    // init() reloads the 400×300 picture.
    QCOMPARE(canvas->zoom(), 1.0);
}

// The zoom controls in the window: out, the percentage, in, fit and 100 %.
void TestEditorTools::zoomButtonsShowAndSetTheZoom()
{
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::white);
    load(big);
    auto* area = window->findChild<QScrollArea*>();
    auto* percent = window->findChild<QLabel*>(QStringLiteral("zoom_percent"));
    QVERIFY(percent);
    // The label shows the zoom as a rounded percentage followed by " %".
    const auto shows = [&](qreal zoom) {
        return percent->text() == QStringLiteral("%1 %").arg(qRound(zoom * 100));
    };
    // Each button must exist, be visible and lie wholly inside the window before it is clicked. A
    // failure returns only from this lambda.
    const auto press = [&](const char* name) {
        auto* button = window->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(
            button && button->isVisible() &&
                window->rect().contains(QRect(button->mapTo(window, QPoint()), button->size())),
            name);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // The fitted zoom, kept so that the fit button can be checked against it.
    const qreal fitted = canvas->zoom();
    QVERIFY(fitted < 1.0);
    QVERIFY(shows(fitted));

    press("bt_zoom_actual");
    QCOMPARE(canvas->zoom(), 1.0);
    QCOMPARE(percent->text(), QStringLiteral("100 %"));
    press("bt_zoom_out");
    QCOMPARE(canvas->zoom(), 1.0 / CanvasZoom::step);
    // 80 % out from 100 %, together with 125 % in below, fits a step of 1.25.
    QCOMPARE(percent->text(), QStringLiteral("80 %"));
    press("bt_zoom_in");
    // Two steps in from 0.8: 0.8 → 1.0 → 1.25.
    press("bt_zoom_in");
    QCOMPARE(canvas->zoom(), CanvasZoom::step);
    QCOMPARE(percent->text(), QStringLiteral("125 %"));
    press("bt_zoom_fit");
    QCOMPARE(canvas->zoom(), fitted);
    QVERIFY(shows(fitted));
    QTRY_VERIFY(area->horizontalScrollBar()->maximum() == 0 &&
                area->verticalScrollBar()->maximum() == 0);
    // The keys and the wheel show there too.
    key(Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(percent->text(), QStringLiteral("100 %"));
}

// Every tool used on one picture of text lines, each by its key. With
// ZORVANE_SCREENSHOT_DIR set, the window is saved there for a person to
// look at.
void TestEditorTools::everyToolInOnePicture()
{
    // An off-white page, so the white text box stands out in the saved picture.
    QImage page(640, 360, QImage::Format_RGB32);
    page.fill(qRgb(250, 250, 245));
    {
        QPainter p(&page);
        QFont font(QStringLiteral("sans-serif"));
        font.setPixelSize(15);
        p.setFont(font);
        p.setPen(qRgb(30, 30, 40));
        // Six sample lines, most of them the target of one tool below. Baselines are at y 40, 90,
        // …, 290.
        const char* lines[] = {"Account: jane.doe@example.org", "Password: hunter2-secret",
                               "Card: 4929 1234 5678 9012",     "Meeting at 10:30 in room 4",
                               "Order 1182 shipped on Monday",  "Ask Tom about the release"};
        for (int i = 0; i < 6; ++i)
            p.drawText(20, 40 + 50 * i, QString::fromLatin1(lines[i]));
    }
    load(page);
    setFill(false);
    // Clicks when the two points match, otherwise drags.
    const auto use = [this](Qt::Key key, const QPoint& from, const QPoint& to) {
        this->key(key);
        if (from == to)
            click(from);
        else
            drag(from, to);
    };
    use(Qt::Key_P, {12, 78}, {260, 100});   // the password redacted
    use(Qt::Key_6, {60, 125}, {250, 148});  // the card blurred
    use(Qt::Key_H, {20, 184}, {230, 184});  // the meeting highlighted
    use(Qt::Key_E, {12, 215}, {270, 250});  // the order circled
    use(Qt::Key_4, {300, 20}, {620, 120});  // a frame
    use(Qt::Key_2, {470, 200}, {290, 240}); // an arrow to the order
    use(Qt::Key_3, {20, 330}, {250, 330});  // a line under the last one
    use(Qt::Key_F, {320, 250}, {600, 300}); // a scribble
    use(Qt::Key_N, {285, 40}, {285, 40});   // steps
    use(Qt::Key_N, {285, 190}, {285, 190});
    // The text is put on a box, then 5 picks the text tool.
    while (window->toolRow()->textStyle() != 2)
        key(Qt::Key_O);
    key(Qt::Key_5);
    click(QPoint(330, 135));
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Do not share"));
    key(Qt::Key_Escape);
    // The tools' letters typed into a text stay letters.
    QCOMPARE(doc->objects.last().text, QStringLiteral("Do not share"));
    // Back to plain text, because the style is kept for later tests.
    while (window->toolRow()->textStyle() != 0)
        key(Qt::Key_O);

    // Every kind drawn, checked against the nine tools used.
    QSet<int> kinds;
    for (const DrawObject& o : doc->objects)
        kinds.insert(o.kind);
    for (int kind : {k.KindPixelate, k.KindHighlighter, k.KindEllipse, k.KindSquare, k.KindArrow,
                     k.KindLine, k.KindPen, k.KindStep, k.KindText})
        QVERIFY2(kinds.contains(kind), qPrintable(QString::number(kind)));
    // The blur changed the picture itself.
    QCOMPARE(doc->imageHistory.size(), 2);

    const QString folder = qEnvironmentVariable("ZORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        // Pending paints are processed before the window is grabbed.
        QApplication::processEvents();
        QVERIFY(window->grab().save(folder + QStringLiteral("/editor-every-tool.png")));
    }
}

// QTEST_MAIN creates the application and runs each private slot in turn, with init() before and
// cleanup() after each one.
QTEST_MAIN(TestEditorTools)
#include "tst_editortools.moc"
