// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files from PngEncoder read back with the pixels they were made from,
// whatever the picture: photo-like noise, flat interface colours, alpha,
// a single pixel, a 4K screen split into bands, noisy and flat rows mixed.
#include "core/pngencoder.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

// Qt test object whose private slots QTEST_MAIN runs in declaration order; roundTrip runs once for
// each row that roundTrip_data adds.
class TestPngEncoder : public QObject {
    Q_OBJECT
private slots:
    // A single QRandomGenerator seeded with 11 feeds the photo, odd-width and mixed rows, so their
    // pixels are the same on every run but depend on the order the rows are built in.
    void roundTrip_data()
    {
        QTest::addColumn<QImage>("picture");
        QImage photo(640, 480, QImage::Format_RGB32);
        QRandomGenerator random(11);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, 0xff000000 | random.generate());
        QTest::newRow("photo-like") << photo;

        QImage flat(800, 600, QImage::Format_RGB32);
        flat.fill(QColor(83, 83, 83));
        {
            // The painter lives in its own scope so painting has ended before the image is copied
            // into the row.
            QPainter p(&flat);
            p.fillRect(40, 40, 300, 200, Qt::white);
            p.setPen(Qt::black);
            p.drawText(60, 80, QStringLiteral("A flat interface with some text"));
        }
        QTest::newRow("flat interface") << flat;

        QImage alpha(300, 200, QImage::Format_ARGB32);
        for (int y = 0; y < alpha.height(); ++y)
            for (int x = 0; x < alpha.width(); ++x)
                alpha.setPixel(x, y, qRgba(x % 256, y % 256, (x * y) % 256, (x + y) % 256));
        QTest::newRow("with alpha") << alpha;

        // Premultiplying loses colour where alpha is low, so this row is checked against the
        // premultiplied image's own ARGB32 conversion at the comparison below, not against alpha.
        QImage premultiplied = alpha.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("premultiplied alpha") << premultiplied;

        // Rows whose bytes are no multiple of the encoder's vector width.
        QImage odd(37, 23, QImage::Format_RGB32);
        // 37 pixels of 4 bytes make 148-byte rows.
        for (int y = 0; y < odd.height(); ++y)
            for (int x = 0; x < odd.width(); ++x)
                odd.setPixel(x, y, 0xff000000 | random.generate());
        QTest::newRow("odd width") << odd;
        QTest::newRow("odd width with alpha")
            << alpha.copy(3, 5, 29, 70).convertToFormat(QImage::Format_ARGB32);

        // Pixels that are indices into a colour table.
        QImage indexed(90, 70, QImage::Format_Indexed8);
        indexed.setColorTable({qRgb(200, 30, 40), qRgb(10, 220, 90), qRgb(250, 250, 5)});
        for (int y = 0; y < indexed.height(); ++y)
            for (int x = 0; x < indexed.width(); ++x)
                indexed.setPixel(x, y, uint((x / 7 + y) % 3));
        QTest::newRow("indexed colours") << indexed;
        QImage mono(130, 90, QImage::Format_Mono);
        mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        for (int y = 0; y < mono.height(); ++y)
            for (int x = 0; x < mono.width(); ++x)
                mono.setPixel(x, y, uint((x * y) % 5 == 0));
        QTest::newRow("one bit per pixel") << mono;

        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(QColor(12, 34, 56));
        QTest::newRow("1 x 1") << one;

        QImage big(3840, 2160, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y) {
            // Rows of a 32-bit image are QRgb arrays, so writing through scanLine fills 3840 x
            // 2160 = 8,294,400 pixels without a setPixel call for each.
            auto* row = reinterpret_cast<QRgb*>(big.scanLine(y));
            for (int x = 0; x < big.width(); ++x)
                row[x] = qRgb((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255);
        }
        QTest::newRow("4K in bands") << big;

        // Noisy rows and flat rows in one picture: the bands pack in two
        // different ways into one stream.
        QImage mixed(1920, 1080, QImage::Format_RGB32);
        mixed.fill(QColor(240, 240, 240));
        for (int y = 0; y < mixed.height(); ++y) {
            // Jumping from 360 to 720 leaves rows 360 to 719 at the light fill colour; row 720 is
            // written at once, and the loop then goes on from 721.
            if (y == 360)
                y = 720; // a flat stretch in the middle
            auto* row = reinterpret_cast<QRgb*>(mixed.scanLine(y));
            for (int x = 0; x < mixed.width(); ++x)
                row[x] = 0xff000000 | random.generate();
        }
        QTest::newRow("noisy and flat bands") << mixed;
    }

    void roundTrip()
    {
        QFETCH(QImage, picture);
        const QByteArray png = PngEncoder().encode(picture);
        // A result that does not start with the 8-byte PNG signature fails here, before decoding
        // is tried.
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QImage back;
        QVERIFY(back.loadFromData(png, "PNG"));
        QCOMPARE(back.size(), picture.size());
        // An opaque picture must not come back with an alpha channel, nor a transparent one
        // without it.
        QCOMPARE(back.hasAlphaChannel(), picture.hasAlphaChannel());
        // The decoder may return another format than the source (indexed, mono or premultiplied),
        // so both sides are converted to one format before the pixels are compared.
        const QImage::Format common =
            picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        QCOMPARE(back.convertToFormat(common), picture.convertToFormat(common));
    }

    void nullPictureWritesNothing()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Writing a null image reports failure and puts no bytes on the device.
        QVERIFY(!PngEncoder().write(QImage(), &buffer));
        QVERIFY(buffer.data().isEmpty());
    }
};

QTEST_MAIN(TestPngEncoder)
#include "tst_pngencoder.moc"
