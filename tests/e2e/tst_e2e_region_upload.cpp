// SPDX-License-Identifier: GPL-3.0-or-later
// The road of one capture: Print, a region dragged over a known desktop,
// an arrow drawn in the editor, Ctrl+Space, and the link on the clipboard
// serves a PNG of the region with the arrow on it.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"

#include <QtTest>

namespace {
bool isRed(QRgb c)
{
    return qRed(c) >= 250 && qGreen(c) <= 5 && qBlue(c) <= 5;
}
} // namespace

class RegionUpload : public E2eScenario {
    Q_OBJECT

private slots:
    void printDrawArrowUpload()
    {
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        s->moveMouse(QPoint(1500, 900)); // the pointer stays out of the picture

        s->key(QStringLiteral("Print"));
        QVERIFY(!s->waitForWindow(QStringLiteral("SelectRegion")).isNull());
        const QRect region(400, 300, 300, 200);
        const QImage expected = DesktopPattern::part(region);
        s->drag(region.topLeft(), region.bottomRight()); // both end pixels are kept

        // The editor is sized to the picture (330 x 260, held at its 740 x 400
        // minimum, the toolbar's width) and moved so that it is centred, 25
        // pixels high.
        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!editor.isNull());
        QCOMPARE(editor.geometry.size(), QSize(740, 400));
        QCOMPARE(s->frameGeometry(editor).topLeft(),
                 QPoint(1919 / 2 - 739 / 2, 1079 / 2 - 399 / 2 - 25));
        QVERIFY(s->waitForActive(editor));

        const QPoint canvas = s->waitForPictureIn(editor, expected);
        QVERIFY(!canvas.isNull());

        // The arrow tool, one stroke from left to right at row 100.
        QVERIFY(!s->clickToolbarButton(editor, QStringLiteral("arrow"), QStringLiteral("arrow_a"))
                     .isNull());
        const QPoint from(60, 100), to(240, 100);
        s->drag(canvas + from, canvas + to);
        s->key(QStringLiteral("ctrl+space"));

        const QString prefix = s->serverUrl().toString() + QStringLiteral("f/");
        const QString link =
            s->waitForClipboardText([&](const QString& t) { return t.startsWith(prefix); });
        QVERIFY2(!link.isEmpty(), qPrintable(s->clipboardText()));
        QVERIFY(s->waitForWindowGone(QStringLiteral("Zorvane")));

        int status = 0;
        const QByteArray png = s->fetch(QUrl(link), &status);
        QCOMPARE(status, 200);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage picture = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), region.size());

        // Untouched around the arrow, red along its shaft.
        const QRect arrowArea(from.x() - 30, from.y() - 30, to.x() - from.x() + 60, 60);
        int differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!arrowArea.contains(x, y) && picture.pixel(x, y) != expected.pixel(x, y))
                    ++differing;
        QCOMPARE(differing, 0);
        for (int x = from.x() + 10; x <= to.x() - 40; x += 10) {
            QVERIFY2(isRed(picture.pixel(x, from.y())), qPrintable(QString("x %1").arg(x)));
            QCOMPARE(picture.pixel(x, from.y() - 20), expected.pixel(x, from.y() - 20));
            QCOMPARE(picture.pixel(x, from.y() + 20), expected.pixel(x, from.y() + 20));
        }
    }
};

QTEST_MAIN(RegionUpload)
#include "tst_e2e_region_upload.moc"
