// SPDX-License-Identifier: GPL-3.0-or-later
// A line drawn near the bottom of a capture, cropped away with key 1, then a
// second region added below with key 7 and the result copied with Ctrl+C:
// the clipboard's picture is the kept part over the added region, with no
// trace of the line. Then key 5 and one click open a text box at once.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"

#include <QPainter>
#include <QtTest>

class CropAddRegion : public E2eScenario {
    Q_OBJECT

private slots:
    void cutAnnotationsStayCut()
    {
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        const QRect region(300, 250, 500, 350);
        const QImage capture = DesktopPattern::part(region);
        QPoint canvas;
        const AppWindow editor = s->captureRegionWithPrint(region, capture, &canvas);
        QVERIFY(!editor.isNull());

        // A line near the bottom, then a crop that leaves it out.
        s->key(QStringLiteral("3"));
        s->drag(canvas + QPoint(40, 320), canvas + QPoint(460, 330));
        const QRect kept(10, 10, 480, 190);
        s->key(QStringLiteral("1"));
        s->drag(canvas + kept.topLeft(),
                canvas + kept.topLeft() + QPoint(kept.width(), kept.height()));
        const QImage cropped = capture.copy(kept);

        // Key 7: the editor steps aside and the desktop is offered again.
        s->moveMouse(QPoint(1500, 900));
        s->key(QStringLiteral("7"));
        QVERIFY(!s->waitForWindow(QStringLiteral("SelectRegion")).isNull());
        const QRect added(100, 100, 500, 300);
        s->drag(added.topLeft(), added.bottomRight());
        const AppWindow back = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!back.isNull());
        QVERIFY(s->waitForActive(back));

        QImage expected(500, 490, QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter p(&expected);
            p.drawImage(0, 0, cropped);
            p.drawImage(0, 190, DesktopPattern::part(added));
        }
        s->key(QStringLiteral("ctrl+c"));
        const QImage result = s->waitForClipboardPicture();
        if (result != expected) {
            E2eSession::keepPicture(QStringLiteral("copied"), result);
            E2eSession::keepPicture(QStringLiteral("expected"), expected);
        }
        QCOMPARE(result.size(), expected.size());
        QCOMPARE(result, expected);

        // Key 5 and a single click: the text box is there for the typing.
        s->key(QStringLiteral("5"));
        const AppWindow now = s->waitForWindow(QStringLiteral("Zorvane"));
        QPoint shownAt;
        QVERIFY(TestEnv::waitFor([&] {
            shownAt = E2eSession::findImage(s->grabDisplay(), now.geometry, expected);
            return !shownAt.isNull();
        }));
        s->click(shownAt + QPoint(60, 300));
        s->type(QStringLiteral("Hi"));
        s->key(QStringLiteral("Escape"));
        s->key(QStringLiteral("ctrl+c"));
        QImage withText;
        QVERIFY(TestEnv::waitFor([&] {
            withText = s->waitForClipboardPicture();
            return withText.size() == expected.size() && withText != expected;
        }));
        const QRect textArea(60, 300, 80, 60);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (!textArea.contains(x, y))
                    QCOMPARE(withText.pixel(x, y), expected.pixel(x, y));
    }
};

QTEST_MAIN(CropAddRegion)
#include "tst_e2e_crop_add_region.moc"
