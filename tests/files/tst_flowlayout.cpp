// SPDX-License-Identifier: GPL-3.0-or-later
// The flow layout's placement: rows, wrapping at the last pixel column,
// gaps, margins and the height it needs for a width.
#include "files/flowlayout.h"

#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

using Points = QList<QPoint>;
using Widths = QList<int>;

// Checks a flow layout that places fixed-size items left to right in rows, starting a new row when
// an item would cover the area's last pixel column or go past it. The data-driven placement test
// first asks heightForWidth and checks that measuring left every item's geometry untouched. It
// then applies setGeometry with that height and compares each item's top-left corner. Other slots
// cover the minimum size and item access and removal. They also cover how gaps of -1 are taken
// from the parent widget's style or from an enclosing layout's spacing.
class TestFlowLayout : public QObject {
    Q_OBJECT
private slots:
    void placement_data()
    {
        // Rows are therefore 100 high, and each new row starts at the previous row's top plus 100
        // plus the gap.
        QTest::addColumn<Widths>("widths"); // every item is 100 high
        QTest::addColumn<int>("areaWidth");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("gap"); // horizontal and vertical
        QTest::addColumn<Points>("expected");
        // The value heightForWidth must return: both margins, all rows, and the vertical gaps
        // between rows.
        QTest::addColumn<int>("height");

        // The second item at 206 ends at 405; the third would start at 412 and end at 611, past
        // the last column 499, so it goes to y = 100 + 6.
        QTest::newRow("three 200 in 500, gaps 6")
            << Widths{200, 200, 200} << 500 << 0 << 6 << Points{{0, 0}, {206, 0}, {0, 106}} << 206;
        // The second spans columns 250..499 and so covers the last column, which makes it wrap;
        // 249 wide, it ends at 498 and stays.
        QTest::newRow("last pixel on the last column wraps")
            << Widths{250, 250} << 500 << 0 << 0 << Points{{0, 0}, {0, 100}} << 200;
        QTest::newRow("one pixel short of the last column stays")
            << Widths{250, 249} << 500 << 0 << 0 << Points{{0, 0}, {250, 0}} << 100;
        // At x 100 the 600-wide item wraps; the next 100 would then start at x 600, so it wraps
        // too, giving three rows of 100.
        QTest::newRow("wider than the area, alone on its row")
            << Widths{100, 600, 100} << 500 << 0 << 0 << Points{{0, 0}, {0, 100}, {0, 200}} << 300;
        // The first item of a row is kept there even when it is wider than the area.
        QTest::newRow("wide first item is never wrapped")
            << Widths{600} << 500 << 0 << 0 << Points{{0, 0}} << 100;
        QTest::newRow("narrower than one item: one a row")
            << Widths{200, 200, 200} << 150 << 0 << 10 << Points{{0, 0}, {0, 110}, {0, 220}} << 320;
        // With margin 10 the usable columns are 10..409; the second item at 210 would end on 409
        // and wraps; height is 10 + 200 + 10.
        QTest::newRow("margins shift and shrink the area")
            << Widths{200, 200} << 420 << 10 << 0 << Points{{10, 10}, {10, 110}} << 220;
        // With no items the height is just the two margins, 7 + 7; the gaps add nothing.
        QTest::newRow("empty") << Widths{} << 500 << 7 << 6 << Points{} << 14;
    }

    void placement()
    {
        QFETCH(Widths, widths);
        QFETCH(int, areaWidth);
        QFETCH(int, margin);
        QFETCH(int, gap);
        QFETCH(Points, expected);
        QFETCH(int, height);

        // The same value serves as both the horizontal and the vertical gap.
        FlowLayout layout(margin, gap, gap);
        QList<QSpacerItem*> items;
        for (int w : widths) {
            items.append(new QSpacerItem(w, 100, QSizePolicy::Fixed, QSizePolicy::Fixed));
            layout.addItem(items.last());
        }
        QCOMPARE(layout.count(), widths.size());
        QCOMPARE(layout.heightForWidth(areaWidth), height);
        // Measuring moved nothing.
        for (QSpacerItem* item : items)
            QCOMPARE(item->geometry(), QRect());

        // Placing with the measured height lays out the same rows that heightForWidth counted.
        layout.setGeometry(QRect(0, 0, areaWidth, height));
        Points placed;
        for (QSpacerItem* item : items) {
            QCOMPARE(item->geometry().size(), item->sizeHint()); // never stretched
            placed.append(item->geometry().topLeft());
        }
        QCOMPARE(placed, expected);
    }

    void sizesAndItems()
    {
        FlowLayout empty(7, 0, 0);
        // An empty QSize is -1 by -1, and margins of 7 on each side add 14 to both.
        QCOMPARE(empty.minimumSize(), QSize(-1 + 14, -1 + 14));
        QCOMPARE(empty.sizeHint(), empty.minimumSize());
        QVERIFY(empty.hasHeightForWidth());
        QCOMPARE(empty.expandingDirections(), Qt::Orientations());

        FlowLayout layout(3, 0, 0);
        auto* small = new QSpacerItem(50, 80, QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* wide = new QSpacerItem(120, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout.addItem(small);
        layout.addItem(wide);
        // The largest minimum width and height, each from any item.
        QCOMPARE(layout.minimumSize(), QSize(120 + 6, 80 + 6));
        QCOMPARE(layout.itemAt(1), wide);
        QCOMPARE(layout.itemAt(2), nullptr);
        QCOMPARE(layout.itemAt(-1), nullptr);
        QCOMPARE(layout.takeAt(2), nullptr);
        QCOMPARE(layout.takeAt(-1), nullptr);
        // takeAt hands the item back to the caller, who then has to delete it.
        QCOMPARE(layout.takeAt(0), small);
        delete small;
        QCOMPARE(layout.count(), 1);
        QCOMPARE(layout.itemAt(0), wide);
    }

    // Gaps of -1 come from the parent widget's style; where the style has
    // none, the spacing between two push buttons decides.
    void styleGaps()
    {
        QWidget parent;
        // With a parent widget, gaps of -1 are read from that widget's style.
        auto* layout = new FlowLayout(&parent, 0, -1, -1);
        QStyle* style = parent.style();
        QCOMPARE(layout->horizontalGap(),
                 style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &parent));
        QCOMPARE(layout->verticalGap(),
                 style->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &parent));
        // With neither parent widget nor parent layout, gaps of -1 are reported as -1.
        FlowLayout parentless(0, -1, -1);
        QCOMPARE(parentless.horizontalGap(), -1);
        QCOMPARE(parentless.verticalGap(), -1);

        QList<QWidget*> boxes;
        for (int i = 0; i < 3; ++i) {
            boxes.append(new QWidget(&parent));
            boxes.last()->setFixedSize(200, 100);
            layout->addWidget(boxes.last());
        }
        int gapX = layout->horizontalGap();
        if (gapX == -1)
            gapX = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                        Qt::Horizontal);
        int gapY = layout->verticalGap();
        if (gapY == -1)
            gapY = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                        Qt::Vertical);
        QVERIFY(gapX >= 0 && gapY >= 0);
        // The second box covers columns up to 399 + gapX, one short of the last column 400 + gapX,
        // so it stays; the third would start at 400 + 2 * gapX and wraps.
        layout->setGeometry(QRect(0, 0, 401 + gapX, 400));
        QCOMPARE(boxes[1]->pos(), QPoint(200 + gapX, 0));
        QCOMPARE(boxes[2]->pos(), QPoint(0, 100 + gapY));
    }

    // In a parent's layout the gaps follow that layout's spacing.
    void gapsFromParentLayout()
    {
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        outer->setSpacing(13);
        auto* inner = new FlowLayout(0, -1, -1);
        // addLayout makes outer the parent of inner, whose -1 gaps then follow outer's spacing of
        // 13.
        outer->addLayout(inner);
        QCOMPARE(inner->horizontalGap(), 13);
        QCOMPARE(inner->verticalGap(), 13);
    }
};

QTEST_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
