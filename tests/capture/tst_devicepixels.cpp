// SPDX-License-Identifier: GPL-3.0-or-later
// A picture with more pixels than the desktop has logical ones (a scaled
// Wayland output): which of its pixels show a logical rectangle, and the part
// of a portal picture cut for a rectangle of the desktop.
#include "platform/portalscreensource.h"

#include <QtTest>

class TestDevicePixels : public QObject {
    Q_OBJECT

private slots:
    void deviceRect_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("logical");
        QTest::addColumn<QRect>("device");
        QTest::newRow("scale 1") << 1.0 << QRect(7, 9, 501, 301) << QRect(7, 9, 501, 301);
        QTest::newRow("scale 2") << 2.0 << QRect(100, 100, 501, 301) << QRect(200, 200, 1002, 602);
        QTest::newRow("scale 1.5, whole")
            << 1.5 << QRect(0, 0, 1280, 720) << QRect(0, 0, 1920, 1080);
        QTest::newRow("scale 1.5, one pixel") << 1.5 << QRect(1, 1, 1, 1) << QRect(2, 2, 1, 1);
        QTest::newRow("scale 1.25") << 1.25 << QRect(3, 5, 10, 4) << QRect(4, 6, 12, 5);
    }

    void deviceRect()
    {
        QFETCH(qreal, ratio);
        QFETCH(QRect, logical);
        QFETCH(QRect, device);
        QCOMPARE(ScreenSource::deviceRect(logical, ratio), device);
        // Neighbours share no pixel and leave none out.
        const QRect right = ScreenSource::deviceRect(logical.translated(logical.width(), 0), ratio);
        const QRect below =
            ScreenSource::deviceRect(logical.translated(0, logical.height()), ratio);
        QCOMPARE(right.left(), device.right() + 1);
        QCOMPARE(below.top(), device.bottom() + 1);
    }

    void portalPictureCut()
    {
        // A desktop of 20x10 logical pixels at (100, 0), taken at scale 2.
        const QRect desktop(100, 0, 20, 10);
        QImage picture(40, 20, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x, y, 0));

        const QImage whole = PortalScreenSource::cut(picture, desktop, desktop);
        QCOMPARE(whole.devicePixelRatio(), 2.0);
        QVERIFY(whole == picture);
        QVERIFY(PortalScreenSource::cut(picture, QRect(), desktop) == picture);

        const QImage part = PortalScreenSource::cut(picture, QRect(105, 2, 5, 4), desktop);
        QCOMPARE(part.devicePixelRatio(), 2.0);
        QVERIFY(part == picture.copy(10, 4, 10, 8));
    }
};

QTEST_MAIN(TestDevicePixels)
#include "tst_devicepixels.moc"
