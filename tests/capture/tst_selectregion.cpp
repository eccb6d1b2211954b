// SPDX-License-Identifier: GPL-3.0-or-later
// The selection overlay as the user sees it: driven by real pointer and key
// input (xdotool) on a private 800x600 display, checked on the pixels the X
// server shows.
#include "core/appsettings.h"
#include "capture/selectregion.h"
#include "capture/selectregionlabel.h"
#include "testenv.h"
#include "xtestutil.h"

#include <QClipboard>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using XTestUtil::dimmed;
using XTestUtil::near;
using XTestUtil::xdotool;

namespace {
// Each test opens a SelectRegion over a still picture, drives the real pointer and keys, then
// grabs the root window and checks pixels or compares it with the label painted whole off screen.
// `picture` is built once in initTestCase: a flat colour with two red pixels, or a texture for the
// repaint tests. `overlay` is a guarded pointer that goes null once the overlay is destroyed after
// hiding; cleanup waits for that, so tests cannot meet each other's window. init resets three
// settings before each test. moveTo waits until the label has seen the move, so every grab follows
// handled input.
const QColor base(50, 150, 200);
const QColor red(255, 0, 0);
const QColor crosshair(100, 100, 100);
const QColor frameGrey(Qt::gray);
} // namespace

class TestSelectRegion : public QObject {
    Q_OBJECT
private:
    QImage picture;
    // Goes null when the overlay deletes itself; tests wait on that to know it has closed.
    QPointer<SelectRegion> overlay;

    SelectRegion* openOverlay() { return openOverlayOn(picture); }

    // Returns null unless the overlay becomes active and exposed in time, so a test fails at once
    // instead of sending input to a window that is not there.
    SelectRegion* openOverlayOn(const QImage& shot)
    {
        overlay = new SelectRegion;
        overlay->showOver(QPixmap::fromImage(shot), QPoint(0, 0));
        if (!TestEnv::waitFor(
                [&] { return overlay->isActiveWindow() && overlay->windowHandle()->isExposed(); }))
            return nullptr;
        return overlay;
    }

    // Returns only after the label's endPoint equals the target, so a grab that follows sees the
    // move handled.
    bool moveTo(int x, int y)
    {
        auto step = [&](int px, int py) {
            return xdotool({"mousemove", QString::number(px), QString::number(py)}) &&
                   TestEnv::waitFor([&] { return overlay->label->endPoint == QPoint(px, py); });
        };
        // The toolkit drops a move that ends where the pointer already was:
        // step off first.
        if (QCursor::pos() == QPoint(x, y) && !step(x + 1, y))
            return false;
        return step(x, y);
    }

    // Leaves button 1 held; the test or cleanup releases it.
    bool dragFromTo(QPoint from, QPoint to)
    {
        return moveTo(from.x(), from.y()) && xdotool({"mousedown", "1"}) &&
               TestEnv::waitFor([&] { return overlay->label->selecting; }) &&
               moveTo(to.x(), to.y());
    }

    // Window 0 is the root window, so the grab is what the X server shows, other windows included.
    static QImage shown() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    // The overlay for its present state, painted whole off screen.
    QImage paintedWhole() const
    {
        QImage image(overlay->size(), QImage::Format_RGB32);
        // Dots per meter from dots per inch (1 inch = 0.0254 m), so fonts in the image come out at
        // the overlay's pixel sizes.
        image.setDotsPerMeterX(qRound(overlay->logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(overlay->logicalDpiY() / 0.0254));
        QPainter painter(&image);
        overlay->label->paint(painter, overlay->size());
        return image;
    }

    // The screen shows the overlay as a whole repaint would draw it.
    bool showsWhole(QString* mismatch) const
    {
        QImage screen, whole;
        // Retries until the screen matches, since a repaint may arrive after the move is handled.
        if (TestEnv::waitFor([&] {
                whole = paintedWhole();
                screen = shown();
                return screen == whole;
            }))
            return true;
        // On failure, counts differing pixels; wrong++ == 0 holds only for the first, which is
        // remembered.
        int wrong = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (screen.pixel(x, y) != whole.pixel(x, y) && wrong++ == 0)
                    first = QPoint(x, y);
        *mismatch = QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                        .arg(wrong)
                        .arg(first.x())
                        .arg(first.y());
        return false;
    }

    static bool hintShownUpLeftOf(const QImage& image, QPoint pointer)
    {
        // The pixel 9 left of and 10 above the pointer must be near white, i.e. inside the hint
        // box's fill.
        const QColor c = at(image, pointer.x() - 9, pointer.y() - 10);
        return c.red() > 235 && c.green() > 235 && c.blue() > 235;
    }

    // The hint box as shown: the bounding rectangle of its near-white fill.
    static QRect hintArea(const QImage& image)
    {
        // A null QRect united with a pixel's rectangle becomes that rectangle, so the result
        // bounds every near-white pixel, or stays empty if there are none.
        QRect area;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = at(image, x, y);
                if (c.red() > 235 && c.green() > 235 && c.blue() > 235)
                    area |= QRect(x, y, 1, 1);
            }
        return area;
    }

    // Pixels clearly darker than the background: the glyphs of a text.
    static QVector<QPoint> ink(const QImage& image, const QRect& area, QColor background)
    {
        QVector<QPoint> points;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < qGray(background.rgb()) - 60)
                    points << QPoint(x - area.left(), y - area.top());
        return points;
    }

    // The glyphs of text written like the overlay does it, at baseline
    // (bx, by) of an area of the given size.
    static QVector<QPoint> expectedInk(const QString& text, QSize size, int bx, int by,
                                       QColor background)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(background);
        QPainter painter(&image);
        // A 10-pixel monospace font with a black pen is how this test assumes the loupe's info
        // text is written.
        QFont font(QStringLiteral("monospace"));
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawText(QPoint(bx, by), text);
        painter.end();
        return ink(image, image.rect(), background);
    }

    // The near-white boxes' fill within an area of the screen.
    static QRect whiteIn(const QImage& image, const QRect& area)
    {
        // Looks only inside the area, then moves the result back to screen coordinates.
        return hintArea(image.copy(area)).translated(area.topLeft());
    }

    // The screen shows a box (as drawn: its outline around the fill) with
    // the text centred in it, written in the overlay's font.
    bool showsBox(const QImage& image, const QRect& fill, const QString& text, const QFont& font,
                  QString* why) const
    {
        const QColor background = at(image, fill.left(), fill.top());
        // The expected image's (0, 0) stands for the outline pixel up-left of the fill, so its
        // fill starts at (1, 1), where the ink is read.
        const QSize box = fill.size() + QSize(1, 1);
        QImage expected(box, QImage::Format_RGB32);
        expected.setDotsPerMeterX(qRound(overlay->logicalDpiX() / 0.0254));
        expected.setDotsPerMeterY(qRound(overlay->logicalDpiY() / 0.0254));
        expected.fill(background);
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(0, 0), box), Qt::AlignCenter, text);
        painter.end();
        const QVector<QPoint> want = ink(expected, QRect(QPoint(1, 1), fill.size()), background);
        const QVector<QPoint> seen = ink(image, fill, background);
        expected.save("/tmp/pins49-want.png");
        *why = QStringLiteral("box %1,%2 %3x%4 with %5 ink pixels, %6 expected for \"%7\"")
                   .arg(fill.x())
                   .arg(fill.y())
                   .arg(fill.width())
                   .arg(fill.height())
                   .arg(seen.size())
                   .arg(want.size())
                   .arg(text);
        // Requiring some expected ink keeps an empty text from passing; the two black pixels are
        // the outline just left and right of the fill.
        return !want.isEmpty() && seen == want &&
               at(image, fill.left() - 1, fill.center().y()) == QColor(Qt::black) &&
               at(image, fill.right() + 1, fill.center().y()) == QColor(Qt::black);
    }

    // The overlay's texts beside a selection: readable on the screen.
    QFont readableFont(const QRect& selected) const
    {
        // Below 13 pixels a default QFont is returned in place of the overlay's font.
        const QFont font =
            overlay->label->hintFont(selected.left(), selected.top(), overlay->size());
        return font.pixelSize() >= 13 ? font : QFont();
    }

private slots:
    void initTestCase()
    {
        // The screen is 800x600, so the picture covers it exactly.
        picture = QImage(QGuiApplication::primaryScreen()->size(), QImage::Format_RGB32);
        picture.fill(base);
        // The loupe tests hover exactly these two pixels and expect red under the pointer.
        picture.setPixelColor(300, 400, red);
        picture.setPixelColor(2, 2, red);
    }

    void init()
    {
        // Tests change these and the overlay stores the loupe choice itself, so each test starts
        // from the same three values.
        AppSettings::setValue(Keys::showLoupe, 0);
        AppSettings::setValue(Keys::adjustableSelection, false);
        AppSettings::setValue(Keys::showSelectionSize, true);
    }

    void cleanup()
    {
        // Releases a button a failed drag may have left down, then waits for the overlay to be
        // gone before the next test.
        xdotool({"mouseup", "1"});
        if (overlay)
            overlay->hide();
        QVERIFY(TestEnv::waitFor([&] { return overlay.isNull(); }));
    }

    void beforeThePressDimsDrawsCrosshairAndHint()
    {
        QVERIFY(openOverlay());
        QCOMPARE(overlay->geometry(), QRect(0, 0, 800, 600));
        QVERIFY(moveTo(400, 300));
        const QImage image = shown();
        QVERIFY(near(at(image, 100, 100), dimmed(base)));
        QVERIFY(near(at(image, 700, 500), dimmed(base)));
        // These four points lie on the crosshair's vertical and horizontal lines through the
        // pointer.
        QCOMPARE(at(image, 400, 50), crosshair);
        QCOMPARE(at(image, 400, 590), crosshair);
        QCOMPARE(at(image, 50, 300), crosshair);
        QCOMPARE(at(image, 790, 300), crosshair);
        QVERIFY(hintShownUpLeftOf(image, {400, 300}));
        // Nothing of the loupe when it is off.
        QVERIFY(near(at(image, 409 + 50, 309), dimmed(base)));
    }

    void selectionIsClearAndReleaseReportsBothPoints()
    {
        QVERIFY(openOverlay());
        QSignalSpy spy(overlay.data(), &SelectRegion::regionSelected);
        QVERIFY(dragFromTo({100, 100}, {200, 200}));
        const QImage image = shown();
        // Tolerance 0: inside the selection the picture shows undimmed.
        QVERIFY(near(at(image, 150, 150), base, 0));
        QVERIFY(near(at(image, 190, 189), base, 0)); // no hint once pressed
        QVERIFY(near(at(image, 50, 150), dimmed(base)));
        QVERIFY(near(at(image, 250, 250), dimmed(base)));

        QVERIFY(xdotool({"mouseup", "1"}));
        QVERIFY(TestEnv::waitFor([&] { return spy.count() >= 1; }));
        // The signal carries the press point and then the release point.
        QCOMPARE(spy.at(0).at(0).toPoint(), QPoint(100, 100));
        QCOMPARE(spy.at(0).at(1).toPoint(), QPoint(200, 200));
        // After reporting, the overlay closes itself.
        QVERIFY(TestEnv::waitFor([&] { return overlay.isNull(); }));
    }

    // The size counts both end pixels, whichever way the drag goes: what
    // the capture keeps.
    void selectionSizeText_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrong");
        // Both end pixels count: 100..200 gives 101; the wrong texts are the counts that leave out
        // one or both ends.
        QTest::newRow("down-right") << QPoint(100, 100) << QPoint(200, 200) << "101x101"
                                    << "100x100";
        QTest::newRow("up-left") << QPoint(200, 200) << QPoint(100, 100) << "101x101"
                                 << "99x99";
        QTest::newRow("wide") << QPoint(150, 100) << QPoint(449, 299) << "300x200"
                              << "301x201";
    }

    void selectionSizeText()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, text);
        QFETCH(QString, wrong);
        AppSettings::setValue(Keys::showLoupe, 1);
        QVERIFY(openOverlay());
        QVERIFY(overlay->label->loupeVisible);
        QVERIFY(dragFromTo(from, to));
        const QImage image = shown();
        // Left part of the info box below the zoom, where the size goes.
        const QRect area(to.x() + 11, to.y() + 115, 54, 13);
        const QColor background = at(image, area.left(), area.top());
        const QVector<QPoint> actual = ink(image, area, background);
        // More than 20 ink pixels shows text was found there, not a blank area.
        QVERIFY(actual.size() > 20);
        QCOMPARE(actual, expectedInk(text, area.size(), 2, 11, background));
        QVERIFY(actual != expectedInk(wrong, area.size(), 2, 11, background));
    }

    // Dragged either way between the same two pixels, the overlay shows the
    // same clear rectangle (apart from the crosshair at the pointer).
    void bothDirectionsShowTheSameSelection()
    {
        QImage seen[2];
        const QPoint ends[2] = {{100, 100}, {200, 200}};
        for (int i = 0; i < 2; ++i) {
            QVERIFY(openOverlay());
            QVERIFY(dragFromTo(ends[i], ends[1 - i]));
            // Cropping from 80 puts the two end points at local 20 and 120.
            seen[i] = shown().copy(80, 80, 140, 140);
            QVERIFY(xdotool({"mouseup", "1"}));
            QVERIFY(TestEnv::waitFor([&] { return overlay.isNull(); }));
        }
        // Rows and columns 20 and 120 hold the crosshair through the pointer, which ends at a
        // different corner in each drag.
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 140; ++x)
                if (x != 20 && x != 120 && y != 20 && y != 120)
                    QVERIFY2(seen[0].pixel(x, y) == seen[1].pixel(x, y),
                             qPrintable(QStringLiteral("(%1,%2)").arg(80 + x).arg(80 + y)));
        QVERIFY(near(at(seen[0], 21, 21), base, 0)); // both corner pixels are clear
        QVERIFY(near(at(seen[0], 119, 119), base, 0));
        // Local 18 and 123 are just outside the selection's left and right edges.
        QVERIFY(near(at(seen[0], 18, 50), dimmed(base)));
        QVERIFY(near(at(seen[0], 123, 50), dimmed(base)));
    }

    // Opened without a pointer move (a hotkey), the overlay starts from
    // where the pointer is: crosshair, hint and loupe are there at once.
    void startsAtThePointer_data()
    {
        QTest::addColumn<bool>("loupe");
        QTest::newRow("loupe off") << false;
        QTest::newRow("loupe on") << true;
    }

    void startsAtThePointer()
    {
        QFETCH(bool, loupe);
        AppSettings::setValue(Keys::showLoupe, loupe ? 1 : 0);
        const QPoint pointer(250, 180);
        QVERIFY(xdotool({"mousemove", "250", "180"}));
        // The pointer is in place before the overlay opens, and it does not move afterwards.
        QVERIFY(TestEnv::waitFor([&] { return QCursor::pos() == pointer; }));
        QVERIFY(openOverlay());
        QCOMPARE(overlay->label->endPoint, pointer);
        const QImage image = shown();
        QCOMPARE(at(image, 250, 50), crosshair);
        QCOMPARE(at(image, 50, 180), crosshair);
        // Too near the left edge for the hint to go left of the pointer.
        QVERIFY(!hintArea(image).isEmpty());
        QVERIFY(hintArea(image).left() > pointer.x());
        if (loupe) {
            // The loupe's frame has its top-left at pointer + (9, 9); this is a point on its top
            // edge.
            QCOMPARE(at(image, 259 + 30, 189), frameGrey);
            QCOMPARE(overlay->label->pickedColor, base);
        }
    }

    void loupeAnchorAndHint_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<bool>("hint");
        // The loupe sits at the pointer until it would leave the screen, then moves 124 pixels
        // left or 134 pixels up. From x 677 it moves left; near the bottom it moves up; in the
        // corner it does both and the hint is no longer up-left.
        QTest::newRow("free") << QPoint(300, 200) << QPoint(300, 200) << true;
        QTest::newRow("last x without shift") << QPoint(676, 100) << QPoint(676, 100) << true;
        QTest::newRow("right edge") << QPoint(677, 100) << QPoint(553, 100) << true;
        QTest::newRow("near right") << QPoint(750, 100) << QPoint(626, 100) << true;
        QTest::newRow("bottom edge") << QPoint(300, 550) << QPoint(300, 416) << true;
        QTest::newRow("bottom-right corner") << QPoint(750, 550) << QPoint(626, 416) << false;
    }

    void loupeAnchorAndHint()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, anchor);
        QFETCH(bool, hint);
        AppSettings::setValue(Keys::showLoupe, 1);
        QVERIFY(openOverlay());
        QVERIFY(moveTo(pointer.x(), pointer.y()));
        const QImage image = shown();
        const QPoint frame = anchor + QPoint(9, 9);
        QCOMPARE(at(image, frame.x() + 30, frame.y()), frameGrey);       // top edge
        QCOMPARE(at(image, frame.x(), frame.y() + 30), frameGrey);       // left edge
        QCOMPARE(at(image, frame.x() + 104, frame.y() + 30), frameGrey); // right edge
        QCOMPARE(hintShownUpLeftOf(image, pointer), hint);
    }

    // Near any edge of the screen the hint stays whole on it, the same box
    // with the same text as in the middle, written at a readable size.
    void hintStaysWholeOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::newRow("left edge") << QPoint(3, 300);
        QTest::newRow("top edge") << QPoint(400, 2);
        QTest::newRow("top-left corner") << QPoint(1, 1);
        QTest::newRow("bottom-left corner") << QPoint(4, 598);
        QTest::newRow("right edge") << QPoint(798, 300);
    }
    // The hint in the middle is the reference. It must be at least four 13-pixel monospace lines
    // tall, and at each edge it must keep a one-pixel margin and show the very same pixels.
    void hintStaysWholeOnTheScreen()
    {
        QFETCH(QPoint, pointer);
        QVERIFY(openOverlay());
        QVERIFY(moveTo(400, 300));
        QImage image = shown();
        const QRect middle = hintArea(image);
        const QImage reference = image.copy(middle);
        QFont font(QStringLiteral("monospace"));
        font.setPixelSize(13);
        QVERIFY2(middle.height() >= 4 * QFontMetrics(font).height(),
                 qPrintable(QString::number(middle.height())));

        QVERIFY(moveTo(pointer.x(), pointer.y()));
        image = shown();
        const QRect edge = hintArea(image);
        QVERIFY(QRect(1, 1, 798, 598).contains(edge));
        QCOMPARE(edge.size(), middle.size());
        QVERIFY(image.copy(edge) == reference);
        // Never under the pointer.
        QVERIFY(!edge.contains(pointer));
    }

    // On a desktop of several screens the hint keeps to the pointer's own
    // screen, sized for its dots per inch.
    void hintKeepsToThePointersScreen()
    {
        // A bare label with two screens of 96 and 192 dots per inch on a 2400x900 desktop; the
        // pointer at x 795 is on the first, at 805 on the second.
        SelectRegionLabel label;
        label.screens = {{QRect(0, 0, 800, 600), 96}, {QRect(800, 0, 1600, 900), 192}};
        const QSize size(2400, 900);
        const QRect onFirst = label.hintBox(795, 300, size);
        QVERIFY(QRect(0, 0, 800, 600).contains(onFirst));
        const QRect onSecond = label.hintBox(805, 300, size);
        QVERIFY(QRect(800, 0, 1600, 900).contains(onSecond));
        QVERIFY(!onSecond.contains(805, 300));
        // The doubled dots per inch roughly double the font: 27 pixels against 13.
        QCOMPARE(label.hintFont(805, 300, size).pixelSize(), 27);
        QCOMPARE(label.hintFont(795, 300, size).pixelSize(), 13);
        // Below the first screen there is no desktop: the box goes up.
        QVERIFY(QRect(0, 0, 800, 600).contains(label.hintBox(3, 598, size)));
    }

    void loupeMagnifiesThePixelUnderThePointer_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::newRow("inside") << QPoint(300, 400);
        QTest::newRow("top-left corner") << QPoint(2, 2);
    }

    // The pointer's pixel is red and magnified 8 times, starting 58 pixels right of and below the
    // pointer. The neighbouring cell checked next shows the base colour.
    void loupeMagnifiesThePixelUnderThePointer()
    {
        QFETCH(QPoint, pointer);
        AppSettings::setValue(Keys::showLoupe, 1);
        QVERIFY(openOverlay());
        // A known text first, so the wait below sees a change made by Ctrl+C.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(moveTo(pointer.x(), pointer.y()));
        const QImage image = shown();
        // Centre cell of the 8x zoom, left clear by the centre marker.
        for (int dy = 0; dy < 8; ++dy)
            for (int dx = 0; dx < 8; ++dx)
                QCOMPARE(at(image, pointer.x() + 58 + dx, pointer.y() + 58 + dy), red);
        QCOMPARE(at(image, pointer.x() + 58 + 12, pointer.y() + 58 - 12), base);
        // At (2, 2) the magnified source reaches past the screen's edge; that part of the zoom is
        // black.
        if (pointer == QPoint(2, 2)) // the source is cut: the rest stays black
            QCOMPARE(at(image, pointer.x() + 12, pointer.y() + 12), QColor(Qt::black));
        QCOMPARE(overlay->label->pickedColor, red);

        QVERIFY(xdotool({"key", "ctrl+c"}));
        QVERIFY(TestEnv::waitFor(
            [] { return QGuiApplication::clipboard()->text() == QLatin1String("#ff0000"); }));
        // xclip reads the clipboard through X from outside the process.
        QCOMPARE(XTestUtil::clipboardThroughXclip(), QStringLiteral("#ff0000"));
    }

    void uncoveredPartsAreDrawnAgain()
    {
        QVERIFY(openOverlay());
        QVERIFY(moveTo(400, 300));
        // Ctrl+L turns the loupe on.
        QVERIFY(xdotool({"key", "ctrl+l"}));
        QVERIFY(TestEnv::waitFor([&] { return overlay->label->loupeVisible; }));
        QImage before;
        QVERIFY(TestEnv::waitFor([&] {
            before = shown();
            // Waits for the loupe's frame, so the reference holds crosshair, loupe and hint.
            return at(before, 409 + 30, 309) == frameGrey;
        }));

        // Another window over the crosshair, the loupe and the hint, then gone.
        QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
        cover.setAutoFillBackground(true);
        cover.setPalette(QPalette(Qt::green));
        cover.setGeometry(250, 200, 300, 250);
        cover.show();
        QVERIFY(TestEnv::waitFor([&] { return at(shown(), 420, 320) == QColor(Qt::green); }));
        cover.hide();
        // Once the cover is gone the screen must match the reference pixel for pixel.
        QVERIFY(TestEnv::waitFor([&] { return shown() == before; }));
    }

    // Moves draw again only what they change; nothing of the crosshair,
    // loupe, hint or selection edge may stay behind where they were.
    void movesLeaveNothingBehind()
    {
        // A texture, so any leftover pixel differs from what belongs there.
        QImage textured(picture.size(), QImage::Format_RGB32);
        for (int y = 0; y < textured.height(); ++y)
            for (int x = 0; x < textured.width(); ++x)
                textured.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255));
        QVERIFY(openOverlayOn(textured));
        QVERIFY(moveTo(400, 300));
        QString mismatch;
        const QVector<QPoint> hovering = {{430, 310}, {200, 90}, {770, 580}, {790, 320},
                                          {60, 590},  {5, 5},    {400, 300}};
        for (const QPoint& p : hovering) {
            QVERIFY(moveTo(p.x(), p.y()));
            QVERIFY2(showsWhole(&mismatch), qPrintable(mismatch));
        }
        // The same moves again with the loupe shown.
        QVERIFY(xdotool({"key", "ctrl+l"}));
        QVERIFY(TestEnv::waitFor([&] { return overlay->label->loupeVisible; }));
        for (const QPoint& p : hovering) {
            QVERIFY(moveTo(p.x(), p.y()));
            QVERIFY2(showsWhole(&mismatch), qPrintable(mismatch));
        }
        // A drag that grows, shrinks and turns over its starting point.
        QVERIFY(dragFromTo({400, 300}, {520, 380}));
        const QVector<QPoint> dragging = {{700, 560}, {450, 320}, {300, 200},
                                          {120, 450}, {402, 302}, {780, 40}};
        for (const QPoint& p : dragging) {
            QVERIFY(moveTo(p.x(), p.y()));
            QVERIFY2(showsWhole(&mismatch), qPrintable(mismatch));
        }
    }

    // Review: edges of bands, of the screen and of the loupe's flip.
    void movesAtEdgesLeaveNothingBehind()
    {
        QImage textured(picture.size(), QImage::Format_RGB32);
        for (int y = 0; y < textured.height(); ++y)
            for (int x = 0; x < textured.width(); ++x)
                textured.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255));
        QVERIFY(openOverlayOn(textured));
        QString mismatch;
        // Pairs one pixel apart, such as 676 and 677 where the loupe changes side, plus the four
        // screen corners.
        const QVector<QPoint> hovering = {
            {100, 63},  {100, 64},  {101, 127}, {101, 128}, {676, 476}, {677, 477},
            {676, 477}, {677, 476}, {799, 599}, {0, 0},     {799, 0},   {0, 599},
            {10, 191},  {10, 192},  {400, 575}, {798, 300}, {1, 1}};
        for (int loupe = 0; loupe < 2; ++loupe) {
            for (const QPoint& p : hovering) {
                QVERIFY(moveTo(p.x(), p.y()));
                QVERIFY2(
                    showsWhole(&mismatch),
                    qPrintable(
                        QStringLiteral("hover %1,%2 loupe %3: ").arg(p.x()).arg(p.y()).arg(loupe) +
                        mismatch));
            }
            QVERIFY(xdotool({"key", "ctrl+l"}));
            // The first pass runs with the loupe off and turns it on; the second turns it off
            // again.
            QVERIFY(TestEnv::waitFor([&] { return overlay->label->loupeVisible == (loupe == 0); }));
        }
        // Starts on one of the hovered pair edges and ends on another, then drags across them and
        // the corners.
        QVERIFY(dragFromTo({300, 64}, {500, 127}));
        const QVector<QPoint> dragging = {{500, 128}, {500, 63},  {799, 599}, {0, 0},   {300, 64},
                                          {301, 65},  {299, 63},  {799, 0},   {0, 599}, {677, 477},
                                          {676, 476}, {300, 191}, {300, 192}};
        for (const QPoint& p : dragging) {
            QVERIFY(moveTo(p.x(), p.y()));
            QVERIFY2(showsWhole(&mismatch),
                     qPrintable(QStringLiteral("drag %1,%2: ").arg(p.x()).arg(p.y()) + mismatch));
        }
    }

    // While dragging, the selection's size stands beside it: above its
    // top-left corner where there is room, else below it, else inside; whole
    // on the screen near its edges, and following the pointer.
    void sizeShownBesideTheSelection_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");
        // Sizes count both ends: 151..300 by 200..250 gives 150 by 51.
        QTest::newRow("down-right") << QPoint(100, 100) << QPoint(200, 200) << "above"
                                    << "101 \u00d7 101";
        QTest::newRow("up-left") << QPoint(300, 250) << QPoint(151, 200) << "above"
                                 << "150 \u00d7 51";
        QTest::newRow("top edge") << QPoint(300, 3) << QPoint(419, 80) << "below"
                                  << "120 \u00d7 78";
        QTest::newRow("whole height") << QPoint(300, 0) << QPoint(420, 599) << "inside"
                                      << "121 \u00d7 600";
        QTest::newRow("right edge") << QPoint(790, 300) << QPoint(799, 400) << "above"
                                    << "10 \u00d7 101";
        QTest::newRow("switched off")
            << QPoint(100, 100) << QPoint(200, 200) << "none" << QString();
    }

    void sizeShownBesideTheSelection()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, where);
        QFETCH(QString, text);
        // Only the "none" row switches the size off.
        AppSettings::setValue(Keys::showSelectionSize, where != QLatin1String("none"));
        QVERIFY(openOverlay());
        // Half way first: the size then follows the pointer.
        QVERIFY(dragFromTo(from, from + (to - from) / 2));
        QVERIFY(moveTo(to.x(), to.y()));
        const QImage image = shown();
        const QRect selected = QRect(from, to).normalized();
        const QRect box = hintArea(image);
        if (where == QLatin1String("none")) {
            QVERIFY(box.isEmpty());
            return;
        }
        // The box must keep a one-pixel margin inside the screen.
        QVERIFY(QRect(1, 1, 798, 598).contains(box));
        QString why;
        QVERIFY2(showsBox(image, box, text, readableFont(selected), &why), qPrintable(why));
        if (where == QLatin1String("above"))
            QVERIFY(box.bottom() < selected.top() && box.bottom() > selected.top() - 10);
        else if (where == QLatin1String("below"))
            QVERIFY(box.top() > selected.bottom() && box.top() < selected.bottom() + 10);
        else
            QVERIFY(selected.contains(box));
        // The box starts within 10 pixels of the selection's left, unless pushed against the right
        // edge.
        QVERIFY(qAbs(box.left() - selected.left()) < 10 || box.right() == 798);
    }

    // An adjustable selection names the keys that take it and give it up,
    // below it or wherever else it stays whole on the screen, clear of the
    // size.
    void adjustableSelectionNamesItsKeys_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("where");
        QTest::newRow("room below") << QPoint(300, 200) << QPoint(500, 350) << "below";
        QTest::newRow("at the bottom") << QPoint(300, 500) << QPoint(500, 599) << "above";
        QTest::newRow("whole screen") << QPoint(0, 0) << QPoint(799, 599) << "inside";
    }

    void adjustableSelectionNamesItsKeys()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, where);
        AppSettings::setValue(Keys::adjustableSelection, true);
        QVERIFY(openOverlay());
        QVERIFY(dragFromTo(from, to));
        QVERIFY(xdotool({"mouseup", "1"}));
        // With adjustable selection, releasing the button starts adjusting instead of reporting
        // the region.
        QVERIFY(TestEnv::waitFor([&] { return overlay->label->adjusting; }));
        QVERIFY(moveTo(400, 300));
        const QImage image = shown();
        const QRect selected = QRect(from, to).normalized();
        const QRect screen(1, 1, 798, 598);
        // The boxes' fill, inside their outline.
        const QRect keys = overlay->label->keysBox(overlay->size()).adjusted(1, 1, 0, 0);
        const QRect size = overlay->label->sizeBox(overlay->size()).adjusted(1, 1, 0, 0);
        QVERIFY(screen.contains(keys));
        QString why;
        QVERIFY2(showsBox(image, keys, QStringLiteral("Enter - accept, Esc - cancel"),
                          readableFont(selected), &why),
                 qPrintable(why));
        if (where == QLatin1String("below"))
            QVERIFY(keys.top() > selected.bottom());
        else if (where == QLatin1String("above"))
            QVERIFY(keys.bottom() < selected.top());
        else
            QVERIFY(selected.contains(keys));
        // The keys box stays within 40 pixels of the selection's bottom or top edge.
        QVERIFY(qAbs(keys.top() - selected.bottom()) < 40 ||
                qAbs(keys.bottom() - selected.top()) < 40);
        // The size is there too, not under the keys.
        QVERIFY(screen.contains(size));
        // Growing the keys box by one pixel takes in its outline, so the size box may not even
        // touch it.
        QVERIFY(!size.intersects(keys.adjusted(-1, -1, 1, 1)));
        QVERIFY2(
            showsBox(image, size,
                     QStringLiteral("%1 \u00d7 %2").arg(selected.width()).arg(selected.height()),
                     readableFont(selected), &why),
            qPrintable(why));
    }

    void loupeChoiceIsRememberedAlsoWhenCancelled_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close") << "close";
        QTest::newRow("hidden from outside") << "hide";
    }

    // Whichever way it is cancelled, the overlay must report (-1, -1) twice and keep the loupe
    // choice. A reopened overlay starts with that choice, and turning it off before hiding stores
    // 0.
    void loupeChoiceIsRememberedAlsoWhenCancelled()
    {
        QFETCH(QString, how);
        QVERIFY(openOverlay());
        QVERIFY(!overlay->label->loupeVisible);
        QVERIFY(moveTo(300, 200));
        // No colour picked yet (loupe never shown): Ctrl+C changes nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Ctrl+C comes before Ctrl+L, while no colour has been picked yet.
        QVERIFY(xdotool({"key", "ctrl+c", "ctrl+l"}));
        QVERIFY(TestEnv::waitFor([&] { return overlay->label->loupeVisible; }));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(at(shown(), 309 + 30, 209), frameGrey);

        QSignalSpy spy(overlay.data(), &SelectRegion::regionSelected);
        if (how == QLatin1String("escape"))
            QVERIFY(xdotool({"key", "Escape"}));
        else if (how == QLatin1String("close"))
            overlay->close();
        else
            overlay->hide();
        QVERIFY(TestEnv::waitFor([&] { return overlay.isNull(); }));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toPoint(), QPoint(-1, -1));
        QCOMPARE(spy.at(0).at(1).toPoint(), QPoint(-1, -1));
        QCOMPARE(AppSettings::open()->value(QStringLiteral("showLoupe")).toInt(), 1);

        QVERIFY(openOverlay());
        QVERIFY(overlay->label->loupeVisible);
        QVERIFY(xdotool({"key", "ctrl+l"}));
        QVERIFY(TestEnv::waitFor([&] { return !overlay->label->loupeVisible; }));
        overlay->hide();
        QCOMPARE(AppSettings::open()->value(QStringLiteral("showLoupe")).toInt(), 0);
    }
};

// QTEST_MAIN makes a full application, which the overlay's widgets need.
QTEST_MAIN(TestSelectRegion)
#include "tst_selectregion.moc"
