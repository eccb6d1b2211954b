// SPDX-License-Identifier: GPL-3.0-or-later
// The blur against the plain reference, and the reference against numbers
// worked out by hand.
#include "editor/blur.h"
#include "blurreference.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Noise with varying alpha, stored non-premultiplied so that the blur's own
// conversion is exercised too.
QImage noiseImage(int w, int h, quint32 seed, QImage::Format format = QImage::Format_ARGB32)
{
    QRandomGenerator rng(seed);
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = rng.generate();
    }
    return img.convertToFormat(format);
}

// One grey row (all colour channels = v, opaque) of the given values.
QImage greyRow(const QVector<int>& values)
{
    QImage img(values.size(), 1, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < values.size(); ++x)
        img.setPixel(x, 0, qRgba(values[x], values[x], values[x], 255));
    return img;
}

QString firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return QStringLiteral("size or format differs");
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 vs %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

} // namespace

class TestBlur : public QObject {
    Q_OBJECT
private slots:
    void strengthTable();
    void handWorkedRow();
    void matchesReference_data();
    void matchesReference();
    void otherFormatsAndSizes();
    void oneRowChangedOnlyHorizontally();
};

void TestBlur::strengthTable()
{
    const int expected[] = {14, 10, 8, 6, 5, 5, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2};
    for (int r = 1; r <= 17; ++r)
        QCOMPARE(blurStrength(r), expected[r - 1]);
    QCOMPARE(blurStrength(0), 16);
    QCOMPARE(blurStrength(-3), 16);
    QCOMPARE(blurStrength(18), 1);
    QCOMPARE(blurStrength(10), 3);
}

// A one-pixel-high run at radius 10 (a = 3): rightwards then leftwards, the
// step truncating towards zero. (With a flooring step the middle values would
// be 179 and 173.)
void TestBlur::handWorkedRow()
{
    const QImage row = greyRow({199, 221, 1, 228});
    const QImage want = greyRow({183, 180, 174, 177});
    const QRect all = row.rect();
    QCOMPARE(firstDifference(BlurReference::blur(row, all, 10, false), want), QString());
    QCOMPARE(firstDifference(blurImage(row, all, 10, false), want), QString());
    QCOMPARE(firstDifference(blurImagePortable(row, all, 10, false), want), QString());

    // Worked the same way: 0, 255, 0 becomes 32, 39, 38.
    const QImage spike = greyRow({0, 255, 0});
    QCOMPARE(firstDifference(blurImage(spike, spike.rect(), 10, false), greyRow({32, 39, 38})),
             QString());
}

void TestBlur::matchesReference_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("alphaOnly");

    // The image is 61 x 37: odd, and wide enough for the vector loops and
    // their scalar tails.
    const QList<QPair<const char*, QRect>> rects = {
        {"full image", QRect(0, 0, 61, 37)},     {"one pixel high", QRect(5, 9, 40, 1)},
        {"one pixel wide", QRect(7, 2, 1, 30)},  {"single pixel", QRect(3, 3, 1, 1)},
        {"touching left", QRect(0, 5, 13, 11)},  {"touching top", QRect(9, 0, 17, 6)},
        {"touching right", QRect(40, 8, 21, 9)}, {"touching bottom", QRect(11, 30, 23, 7)},
        {"odd inner", QRect(3, 5, 29, 17)},      {"two rows", QRect(1, 1, 33, 2)},
        {"nine rows", QRect(2, 3, 19, 9)},       {"sticking out", QRect(50, 30, 40, 40)},
        {"outside", QRect(100, 100, 5, 5)},      {"empty", QRect(10, 10, 0, 4)},
    };
    for (const auto& r : rects) {
        QTest::addRow("%s", r.first) << r.second << 10 << false;
        QTest::addRow("%s, alpha only", r.first) << r.second << 10 << true;
    }
    for (int radius : {-1, 0, 1, 2, 5, 17, 40})
        QTest::addRow("full image, radius %d", radius) << QRect(0, 0, 61, 37) << radius << false;
}

void TestBlur::matchesReference()
{
    QFETCH(QRect, rect);
    QFETCH(int, radius);
    QFETCH(bool, alphaOnly);
    const QImage source = noiseImage(61, 37, 7);
    const QImage want = BlurReference::blur(source, rect, radius, alphaOnly);
    QCOMPARE(firstDifference(blurImage(source, rect, radius, alphaOnly), want), QString());
    QCOMPARE(firstDifference(blurImagePortable(source, rect, radius, alphaOnly), want), QString());
    // The input is left alone.
    QCOMPARE(source, noiseImage(61, 37, 7));
}

void TestBlur::otherFormatsAndSizes()
{
    struct Case {
        QSize size;
        QImage::Format format;
    };
    const Case cases[] = {{{1, 1}, QImage::Format_RGB32},
                          {{2, 2}, QImage::Format_ARGB32_Premultiplied},
                          {{4, 3}, QImage::Format_RGB888},
                          {{257, 129}, QImage::Format_RGB32},
                          {{640, 480}, QImage::Format_ARGB32_Premultiplied}};
    quint32 seed = 1;
    for (const Case& c : cases) {
        const QImage source = noiseImage(c.size.width(), c.size.height(), ++seed, c.format);
        const QRect rect = source.rect();
        const QImage got = blurImage(source, rect, 10, false);
        QCOMPARE(got.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(firstDifference(got, BlurReference::blur(source, rect, 10, false)), QString());
    }
    QVERIFY(blurImage(QImage(), QRect(0, 0, 10, 10), 10, false).isNull());
}

// Runs of one pixel leave the vertical passes without effect: the result is
// the row smoothed rightwards, then leftwards, and nothing else changes.
void TestBlur::oneRowChangedOnlyHorizontally()
{
    const QImage source =
        noiseImage(50, 20, 3).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect rect(4, 10, 40, 1);
    QImage want = source;
    uchar* row = want.scanLine(10) + 4 * 4;
    BlurReference::smoothRun(row, 4, 40, 3, false);
    BlurReference::smoothRun(row + 39 * 4, -4, 40, 3, false);
    const QImage got = blurImage(source, rect, 10, false);
    QCOMPARE(firstDifference(got, want), QString());
    QVERIFY(got != source);
}

QTEST_GUILESS_MAIN(TestBlur)
#include "tst_blur.moc"
