// SPDX-License-Identifier: GPL-3.0-or-later
// "&Open image file" from the tray menu with the path typed into the file
// dialog, the blur tool dragged over part of the picture, Ctrl+C: the
// clipboard's PNG is the picture, blurred inside that rectangle only.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"

#include <QtTest>

namespace {

// Fine 4 x 4 checks of a colour and its inverse, over a gradient that
// makes every spot of the picture different from every other.
QImage checkedPicture(const QSize& size)
{
    QImage image = DesktopPattern::part(QRect(QPoint(100, 100), size));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if ((x / 4 + y / 4) % 2)
                image.setPixel(x, y, image.pixel(x, y) ^ 0x00ffffff);
    return image;
}

// Sum of the differences between horizontal neighbours: how sharp a part is.
qint64 sharpness(const QImage& image, const QRect& r)
{
    qint64 sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x < r.right(); ++x) {
            const QRgb a = image.pixel(x, y), b = image.pixel(x + 1, y);
            sum +=
                qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    return sum;
}

} // namespace

class OpenBlurCopy : public E2eScenario {
    Q_OBJECT

private slots:
    void openBlurCopy()
    {
        const QImage original = checkedPicture(QSize(400, 300));
        const QString path = QDir::homePath() + QStringLiteral("/pictures/checks.png");
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(original.save(path, "PNG"));

        // "O" names "&Open image file" alone: it triggers at once.
        QVERIFY(s->chooseFromTrayMenu({QStringLiteral("o")}));
        const AppWindow dialog = s->waitForWindow(QStringLiteral("Open Image"));
        QVERIFY(!dialog.isNull());
        QVERIFY(s->waitForActive(dialog));
        s->type(path);
        s->key(QStringLiteral("Return"));
        QVERIFY(s->waitForWindowGone(dialog));

        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!editor.isNull());
        QVERIFY(s->waitForActive(editor));
        const QPoint canvas = s->waitForPictureIn(editor, original);
        QVERIFY(!canvas.isNull());

        const QRect area(100, 80, 200, 140);
        QVERIFY(!s->clickToolbarButton(editor, QStringLiteral("blur"), QStringLiteral("blur_a"))
                     .isNull());
        s->drag(canvas + area.topLeft(),
                canvas + area.topLeft() + QPoint(area.width(), area.height()));
        s->key(QStringLiteral("ctrl+c"));

        QImage copied;
        QVERIFY(TestEnv::waitFor([&] {
            copied = QImage::fromData(s->clipboardData(QStringLiteral("image/png")), "PNG");
            return !copied.isNull();
        }));
        copied = copied.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied.size(), original.size());

        // Outside the dragged rectangle (give or take its edge) nothing
        // changed; inside, the checks are smoothed away.
        const QRect outer = area.adjusted(-2, -2, 2, 2);
        int changedOutside = 0;
        for (int y = 0; y < copied.height(); ++y)
            for (int x = 0; x < copied.width(); ++x)
                if (!outer.contains(x, y) && copied.pixel(x, y) != original.pixel(x, y))
                    ++changedOutside;
        QCOMPARE(changedOutside, 0);

        const QRect inner = area.adjusted(3, 3, -3, -3);
        int changedInside = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                if (copied.pixel(x, y) != original.pixel(x, y))
                    ++changedInside;
        QVERIFY2(changedInside > inner.width() * inner.height() * 9 / 10,
                 qPrintable(QString("%1 pixels changed").arg(changedInside)));
        QVERIFY2(sharpness(copied, inner) * 4 < sharpness(original, inner),
                 qPrintable(QString("sharpness %1 against %2")
                                .arg(sharpness(copied, inner))
                                .arg(sharpness(original, inner))));
        // The editor stays open after a copy.
        QVERIFY(!s->waitForWindow(QStringLiteral("Zorvane"), 1000).isNull());
    }
};

QTEST_MAIN(OpenBlurCopy)
#include "tst_e2e_open_blur_copy.moc"
