// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo across a crop: crop, draw a line, undo twice (back to the
// whole capture), redo once (the crop without the line), save: the file is
// exactly the cropped part of the capture.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"

#include <QtTest>

class UndoCrop : public E2eScenario {
    Q_OBJECT

    // Where the canvas shows expected whole and unchanged, null when it does
    // not. The canvas' grey frame covers the picture's outermost two pixels:
    // requiring it at the corners tells the canvas from a part of a larger
    // picture that happens to match (the cropped picture is part of the
    // capture, and the screen may show the old picture for a moment).
    QPoint shown(const AppWindow& editor, const QImage& expected) const
    {
        const QImage screen = s->grabDisplay();
        const QPoint at = E2eSession::findImage(screen, editor.geometry, expected);
        if (at.isNull())
            return at;
        const QRgb frame = qRgb(128, 128, 128);
        const QPoint far = at + QPoint(expected.width() - 1, expected.height() - 1);
        if ((screen.pixel(at) | 0xff000000) != frame || (screen.pixel(far) | 0xff000000) != frame)
            return QPoint();
        const QRect inside = expected.rect().adjusted(2, 2, -2, -2);
        if (screen.copy(inside.translated(at)) != expected.copy(inside))
            return QPoint();
        return at;
    }

    bool waitUntilShown(const AppWindow& editor, const QImage& expected, QPoint* at = nullptr)
    {
        QPoint p;
        const bool ok = TestEnv::waitFor([&] {
            p = shown(editor, expected);
            return !p.isNull();
        });
        if (at)
            *at = p;
        return ok;
    }

private slots:
    void undoTwiceRedoOnceAcrossACrop()
    {
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        s->moveMouse(QPoint(1500, 900)); // the pointer stays out of the picture

        s->key(QStringLiteral("Print"));
        QVERIFY(!s->waitForWindow(QStringLiteral("SelectRegion")).isNull());
        const QRect region(300, 250, 500, 350);
        const QImage capture = DesktopPattern::part(region);
        s->drag(region.topLeft(), region.bottomRight()); // both end pixels are kept
        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!editor.isNull());
        QVERIFY(s->waitForActive(editor));
        QPoint canvas;
        QVERIFY(waitUntilShown(editor, capture, &canvas));

        // Crop to 200 x 150 at (100, 80).
        const QRect cropRect(100, 80, 200, 150);
        const QImage cropped = capture.copy(cropRect);
        QVERIFY(!s->clickToolbarButton(editor, QStringLiteral("crop"), QStringLiteral("crop_a"))
                     .isNull());
        s->drag(canvas + cropRect.topLeft(),
                canvas + cropRect.topLeft() + QPoint(cropRect.width(), cropRect.height()));
        QVERIFY(waitUntilShown(editor, cropped, &canvas));

        // A line across the cropped picture.
        QVERIFY(
            !s->clickToolbarButton(editor, QStringLiteral("write56"), QStringLiteral("write56_a"))
                 .isNull());
        s->drag(canvas + QPoint(20, 20), canvas + QPoint(180, 120));
        QVERIFY(TestEnv::waitFor([&] { return shown(editor, cropped).isNull(); }));

        // Undo: the line goes; undo again: the whole capture is back and
        // there is nothing left to undo.
        const QPoint undo = s->clickToolbarButton(editor, QStringLiteral("reply8"));
        QVERIFY(!undo.isNull());
        QVERIFY(waitUntilShown(editor, cropped));
        s->click(undo);
        QVERIFY(waitUntilShown(editor, capture));
        QVERIFY(s->waitForImage(E2eSession::toolbarImage(QStringLiteral("undo_f")),
                                QRect(undo - QPoint(17, 17), QSize(34, 34))));

        // Redo once: the crop without the line.
        QVERIFY(!s->clickToolbarButton(editor, QStringLiteral("share14")).isNull());
        QVERIFY(waitUntilShown(editor, cropped));

        const QString path = QDir::homePath() + QStringLiteral("/saved/cropped.png");
        QVERIFY(s->saveAs(path));
        QVERIFY(s->waitForWindowGone(QStringLiteral("Zorvane")));

        const QImage saved(path, "PNG");
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), cropped);
    }
};

QTEST_MAIN(UndoCrop)
#include "tst_e2e_undo_crop.moc"
