// SPDX-License-Identifier: GPL-3.0-or-later
// With drawing over annotations chosen: a region captured with Print, a
// text typed on it, the rectangle tool picked by its key and dragged from
// inside the text: Ctrl+C gives the
// picture with the text where it was and a rectangle from the press to the
// release.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"

#include <QtTest>

namespace {

// The smallest rectangle holding every pixel in which a and b differ.
QRect changed(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class DrawOverText : public E2eScenario {
    Q_OBJECT

    // Ctrl+C in the editor; the picture that reaches the clipboard.
    QImage copy()
    {
        if (!s->setClipboardText(QStringLiteral("before the copy")))
            return {};
        s->key(QStringLiteral("ctrl+c"));
        return s->waitForClipboardPicture();
    }

private slots:
    void init()
    {
        s = std::make_unique<E2eSession>();
        QVERIFY(s->startServer());
        // The user chose that drawing tools draw over annotations.
        s->writeSettings({{QStringLiteral("drawOverAnnotations"), true}});
        QVERIFY(s->startApp());
    }

    void rectangleDrawnFromInsideAText()
    {
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        const QRect region(300, 250, 500, 350);
        const QImage capture = DesktopPattern::part(region);
        QPoint canvas;
        const AppWindow editor = s->captureRegionWithPrint(region, capture, &canvas);
        QVERIFY(!editor.isNull());

        // The text tool's key, a click, a word, Escape ends the entry.
        s->key(QStringLiteral("5"));
        s->click(canvas + QPoint(60, 60));
        s->type(QStringLiteral("WWWWWW"));
        s->key(QStringLiteral("Escape"));
        const QImage withText = copy();
        QCOMPARE(withText.size(), capture.size());
        const QRect text = changed(capture, withText);
        QVERIFY2(QRect(55, 55, 20, 40).contains(text.topLeft()) && text.width() > 30 &&
                     text.height() > 8,
                 qPrintable(QStringLiteral("text at %1,%2 %3x%4")
                                .arg(text.x())
                                .arg(text.y())
                                .arg(text.width())
                                .arg(text.height())));

        // The rectangle's key, then a drag that starts on the text.
        const QPoint from = text.center();
        const QPoint to(400, 280);
        s->key(QStringLiteral("4"));
        s->drag(canvas + from, canvas + to);
        const QImage drawn = copy();
        QCOMPARE(drawn.size(), capture.size());

        // Every change lies on the rectangle's outline (give or take the
        // pen's width): the text did not move.
        const QRect outline = QRect(from, to).normalized();
        const int pen = 12;
        const QRect outer = outline.adjusted(-pen, -pen, pen, pen);
        const QRect inner = outline.adjusted(pen, pen, -pen, -pen);
        int strayChanges = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != withText.pixel(x, y) &&
                    (!outer.contains(x, y) || inner.contains(x, y)))
                    ++strayChanges;
        if (strayChanges)
            E2eSession::keepPicture(QStringLiteral("drawn"), drawn);
        QCOMPARE(strayChanges, 0);

        // The outline is there on all four sides, away from the text.
        const QPoint middle = outline.center();
        const QList<QPoint> sides{{outline.right(), middle.y()},
                                  {middle.x(), outline.bottom()},
                                  {outline.left(), middle.y() + 60},
                                  {middle.x() + 60, outline.top()}};
        for (const QPoint& side : sides) {
            bool found = false;
            for (int d = -pen; d <= pen && !found; ++d) {
                const QPoint p = side + (side.x() == outline.right() || side.x() == outline.left()
                                             ? QPoint(d, 0)
                                             : QPoint(0, d));
                found = drawn.pixel(p) != withText.pixel(p);
            }
            if (!found)
                E2eSession::keepPicture(QStringLiteral("drawn"), drawn);
            QVERIFY2(
                found,
                qPrintable(QStringLiteral("no outline near %1,%2").arg(side.x()).arg(side.y())));
        }
    }
};

QTEST_MAIN(DrawOverText)
#include "tst_e2e_draw_over_text.moc"
