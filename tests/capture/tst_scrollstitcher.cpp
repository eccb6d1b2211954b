// SPDX-License-Identifier: GPL-3.0-or-later
// Frames of a view scrolled over a known picture, joined again: the picture
// comes back row for row, with the view's fixed parts once, whatever the
// steps; where frames cannot be joined the stitcher stops with what is
// certain.
#include "capture/scrollstitcher.h"

#include <QtTest>
#include <cstring>

namespace {

// Rebuilds a known page from the frames a scrolling view would show and checks what ScrollStitcher
// makes of them. `content` builds the page, and `frame` renders what a View shows of it at one
// scroll offset, with optional fixed header, footer and scroll-bar thumb. The test feeds each
// frame of a data row to one stitcher and compares the returned step with the expected one. It
// then checks the finished picture row by row: the first frame's header, then page rows, then the
// footer of the last frame reported Added.
constexpr int width = 120;

// Every row differs from every other; rows from blankFrom for blankRows
// rows are one colour (an empty stretch of a page).
QImage content(int rows, int blankFrom = -1, int blankRows = 0)
{
    // Format_RGB32 gives four bytes per pixel, which the width * 4 byte copies and compares below
    // rely on.
    QImage image(width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // With the defaults (-1 and 0) the range is empty, so no row is blank.
        const bool blank = y >= blankFrom && y < blankFrom + blankRows;
        for (int x = 0; x < width; ++x)
            line[x] = blank ? qRgb(250, 250, 250)
                            : qRgb((y * 7 + x) & 0xff, (y >> 3) & 0xff, (y * 13 + x * 3) & 0xff);
    }
    return image;
}

// The simulated view: total rows, fixed rows at top and bottom, and whether a thumb covers the
// band's rightmost 12 columns.
struct View {
    int height = 200;
    int header = 0;
    int footer = 0;
    bool scrollBar = false;
};

// What the view shows with the content scrolled to offset.
QImage frame(const QImage& page, const View& view, int offset)
{
    QImage shown(width, view.height, QImage::Format_RGB32);
    // The fill shows wherever neither content nor a mark is drawn, so each header and footer row
    // holds one marked pixel on this colour.
    shown.fill(qRgb(30, 60, 90));
    // Rows that show page content, e.g. 200 - 40 - 30 = 130; the caller keeps offset + band within
    // the page, as each data row's last offset does (470 + 130 = 600).
    const int band = view.height - view.header - view.footer;
    for (int r = 0; r < band; ++r)
        std::memcpy(shown.scanLine(view.header + r), page.constScanLine(offset + r), width * 4);
    // Each fixed row gets a pixel whose colour depends on y, so fixed rows differ from each other
    // but are identical in every frame.
    for (int y = 0; y < view.header; ++y)
        shown.setPixel(y % width, y, qRgb(200, 0, y));
    for (int y = view.height - view.footer; y < view.height; ++y)
        shown.setPixel(y % width, y, qRgb(0, 200, y & 0xff));
    if (view.scrollBar) {
        // A 10-pixel thumb that moves down with the content.
        const int thumb = view.header + offset * (band - 10) / std::max(1, page.height() - band);
        for (int y = view.header; y < view.height - view.footer; ++y)
            for (int x = width - 12; x < width; ++x)
                shown.setPixel(
                    x, y, y >= thumb && y < thumb + 10 ? qRgb(90, 90, 90) : qRgb(220, 220, 220));
    }
    return shown;
}

using Steps = QVector<ScrollStitcher::Step>;

} // namespace

// Lets QTest carry a Steps value as a data column.
Q_DECLARE_METATYPE(Steps)

class TstScrollStitcher : public QObject {
    Q_OBJECT

private slots:
    void stitches_data()
    {
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("footer");
        QTest::addColumn<bool>("scrollBar");
        QTest::addColumn<int>("blankFrom");
        QTest::addColumn<QVector<int>>("offsets");
        QTest::addColumn<Steps>("steps");
        // Rows of the page the picture holds between header and footer.
        QTest::addColumn<int>("rowsKept");
        QTest::addColumn<int>("maxHeight");

        using S = ScrollStitcher::Step;
        // Last frame 400 + 200 reaches row 600; the repeated frame brings nothing new.
        QTest::newRow("plain view, even steps to the end")
            << 600 << 0 << 0 << false << -1 << QVector<int>{0, 100, 200, 300, 400, 400}
            << Steps{S::Added, S::Added, S::Added, S::Added, S::Added, S::Unchanged} << 600 << 0;
        // Steps of 90 against a band of 130 overlap by 40 rows; the picture is 40 + 600 + 30 rows.
        QTest::newRow("fixed header and footer once")
            << 600 << 40 << 30 << false << -1 << QVector<int>{0, 90, 180, 270, 360, 470, 470}
            << Steps{S::Added, S::Added, S::Added, S::Added, S::Added, S::Added, S::Unchanged}
            << 600 << 0;
        // The last step is only 30 rows, ending exactly at row 530.
        QTest::newRow("content ends within a step")
            << 530 << 0 << 0 << false << -1 << QVector<int>{0, 150, 300, 330, 330}
            << Steps{S::Added, S::Added, S::Added, S::Added, S::Unchanged} << 530 << 0;
        // Includes a step of one row; every frame adds something.
        QTest::newRow("uneven steps")
            << 700 << 20 << 0 << false << -1 << QVector<int>{0, 1, 57, 200, 333, 500, 520}
            << Steps{S::Added, S::Added, S::Added, S::Added, S::Added, S::Added, S::Added} << 700
            << 0;
        QTest::newRow("scroll bar thumb moves beside the content")
            << 600 << 10 << 0 << true << -1 << QVector<int>{0, 80, 160, 240, 320, 410, 410}
            << Steps{S::Added, S::Added, S::Added, S::Added, S::Added, S::Added, S::Unchanged}
            << 600 << 0;
        // The page is blank from row 250 to 449; frames up to offset 360 reach row 559, so 560
        // rows are kept, and the frame at 600 shares no row with them.
        QTest::newRow("an empty stretch taller than a step")
            << 800 << 0 << 0 << false << 250 << QVector<int>{0, 60, 120, 180, 240, 300, 360, 600}
            << Steps{S::Added, S::Added, S::Added, S::Added,
                     S::Added, S::Added, S::Added, S::NoOverlap}
            << 560 << 0;
        // Rows 0..269 come from the first two frames; the frame at 400 shares none of them, and
        // the one at 500 overlaps only the frame at 400, which was never added.
        QTest::newRow("a jump past the view keeps what came before")
            << 900 << 30 << 0 << false << -1 << QVector<int>{0, 100, 400, 500}
            << Steps{S::Added, S::Added, S::NoOverlap, S::NoOverlap} << 270 << 0;
        // A single frame: the picture is that frame, 200 rows.
        QTest::newRow("no move at all: the first frame")
            << 600 << 0 << 0 << false << -1 << QVector<int>{0, 0} << Steps{S::Added, S::Unchanged}
            << 200 << 0;
        // The third frame fills the 500-row limit and is reported Full; the loop stops, so the
        // frame at 450 is never fed.
        QTest::newRow("height limit cuts the picture")
            << 900 << 0 << 0 << false << -1 << QVector<int>{0, 150, 300, 450}
            << Steps{S::Added, S::Added, S::Full} << 500 << 500;
    }

    void stitches()
    {
        QFETCH(int, pageRows);
        QFETCH(int, header);
        QFETCH(int, footer);
        QFETCH(bool, scrollBar);
        QFETCH(int, blankFrom);
        QFETCH(QVector<int>, offsets);
        QFETCH(Steps, steps);
        QFETCH(int, rowsKept);
        QFETCH(int, maxHeight);

        // The blank stretch is 200 rows long when a row asks for one.
        const QImage page = content(pageRows, blankFrom, blankFrom < 0 ? 0 : 200);
        View view;
        view.header = header;
        view.footer = footer;
        view.scrollBar = scrollBar;
        // Without a limit the rows are kept as strips; with one (as a
        // capture always has) they go into one block: both give the same.
        for (const int limit : {maxHeight, maxHeight > 0 ? 0 : 100000}) {
            // With a limit the second value is 0 and skipped, so such rows run once; without one
            // they run with 0 and with 100000.
            if (maxHeight > 0 && limit == 0)
                continue;
            ScrollStitcher stitcher(limit);
            Steps seen;
            QImage last;
            for (int offset : offsets) {
                const QImage shown = frame(page, view, offset);
                seen << stitcher.add(shown);
                // Only an Added frame can supply the footer the picture ends with; Unchanged or
                // NoOverlap frames do not count.
                if (seen.last() == ScrollStitcher::Step::Added)
                    last = shown;
                // The steps column lists nothing after Full.
                if (seen.last() == ScrollStitcher::Step::Full)
                    break;
            }
            // Steps are printed as integers so a mismatch shows which frame went wrong.
            if (seen != steps) {
                QStringList shown;
                for (ScrollStitcher::Step step : seen)
                    shown << QString::number(int(step));
                QFAIL(qPrintable(QStringLiteral("steps: ") + shown.join(QLatin1Char(' '))));
            }
            const QImage picture = stitcher.take();
            // E.g. 40 + 600 + 30 = 670 rows; with a limit the picture is exactly that limit.
            const int expected = maxHeight ? maxHeight : header + rowsKept + footer;
            QCOMPARE(picture.size(), QSize(width, expected));
            const QImage first = frame(page, view, offsets.first());
            // The thumb's columns differ from frame to frame, so they are left out.
            const int compared = scrollBar ? width - 12 : width;
            // Header rows come from the first frame and page rows follow. Footer rows map onto the
            // last added frame so that the picture's last row is that frame's last row.
            for (int y = 0; y < expected; ++y) {
                const uchar* wanted;
                if (y < header)
                    wanted = first.constScanLine(y);
                else if (y < header + rowsKept)
                    wanted = page.constScanLine(y - header);
                else
                    wanted = last.constScanLine(view.height - (expected - y));
                QVERIFY2(std::memcmp(picture.constScanLine(y), wanted, compared * 4) == 0,
                         qPrintable(QStringLiteral("row %1").arg(y)));
            }
            // The first take() hands the picture over; a second one must give a null image.
            QVERIFY(stitcher.take().isNull());
        }
    }
};

// The stitcher only works on QImages, so no GUI application is needed.
QTEST_GUILESS_MAIN(TstScrollStitcher)
#include "tst_scrollstitcher.moc"
