// SPDX-License-Identifier: GPL-3.0-or-later
// "&Capture Full Screen" from the tray menu, a rectangle and a text in the
// editor, Ctrl+S and a name typed into the save dialog: the file holds the
// desktop with both annotations and the editor is gone.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"

#include <QtTest>

namespace {
bool isRed(QRgb c)
{
    return qRed(c) >= 200 && qGreen(c) <= 80 && qBlue(c) <= 80;
}
} // namespace

class FullScreenSave : public E2eScenario {
    Q_OBJECT

private slots:
    void captureAnnotateSave()
    {
        const QImage desktop = DesktopPattern::make(QSize(1920, 1080));
        DesktopPattern::showOnRoot(desktop);

        // "C" names three capture entries and "&Check updates": the second
        // press selects "&Capture Full Screen".
        QVERIFY(s->chooseFromTrayMenu(
            {QStringLiteral("c"), QStringLiteral("c"), QStringLiteral("Return")}));

        // A picture as large as the screen: the window is held 50 pixels
        // narrower and 150 lower than the screen and centred, 25 pixels high.
        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!editor.isNull());
        QCOMPARE(editor.geometry.size(), QSize(1870, 930));
        // Started from the tray menu as through the hotkeys, the frame (not
        // only the window's inside) lands at the computed point.
        QCOMPARE(s->frameGeometry(editor).topLeft(),
                 QPoint(1919 / 2 - 1869 / 2, 1079 / 2 - 929 / 2 - 25));
        QVERIFY(s->waitForActive(editor));
        // The picture opens fitted into the window; Ctrl+1 with the pointer
        // off the picture shows it at 100 % from its top-left corner.
        s->moveMouse(QPoint(0, 0));
        s->key(QStringLiteral("ctrl+1"));

        const QPoint canvas = s->waitForPictureIn(editor, desktop);
        QVERIFY(!canvas.isNull());

        // The rectangle tool, then the text tool with a word typed.
        const QRect box(300, 200, 200, 150);
        QVERIFY(!s->clickToolbarButton(editor, QStringLiteral("font2"), QStringLiteral("font2_a"))
                     .isNull());
        s->drag(canvas + box.topLeft(), canvas + box.topLeft() + QPoint(box.width(), box.height()));
        const QPoint textAt(700, 200);
        QVERIFY(
            !s->clickToolbarButton(editor, QStringLiteral("resize11"), QStringLiteral("resize11_a"))
                 .isNull());
        s->click(canvas + textAt);
        s->type(QStringLiteral("Hello"));

        const QString path = QDir::homePath() + QStringLiteral("/saved/desktop.png");
        QVERIFY(s->saveAs(path));
        QVERIFY(s->waitForWindowGone(QStringLiteral("Zorvane")));
        QVERIFY(QFileInfo::exists(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(8).startsWith("\x89PNG\r\n\x1a\n"));
        const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), desktop.size());

        // The rectangle's outline is red, its inside untouched.
        const QPoint edges[] = {
            {400, box.top()}, {400, box.bottom() + 1}, {box.left(), 275}, {box.right() + 1, 275}};
        for (const QPoint& p : edges)
            QVERIFY2(isRed(saved.pixel(p)),
                     qPrintable(QString("edge %1,%2").arg(p.x()).arg(p.y())));
        const QRect inside = box.adjusted(15, 15, -15, -15);
        QCOMPARE(saved.copy(inside), desktop.copy(inside));

        // The text put red pixels to the right of and below where it was
        // clicked.
        const QRect textArea(textAt.x() - 10, textAt.y() - 20, 200, 80);
        int red = 0;
        for (int y = textArea.top(); y <= textArea.bottom(); ++y)
            for (int x = textArea.left(); x <= textArea.right(); ++x)
                red += isRed(saved.pixel(x, y)) ? 1 : 0;
        QVERIFY2(red > 30, qPrintable(QString("%1 red pixels").arg(red)));

        // Elsewhere the desktop as it was: above, left of and between the
        // annotations, clear of the tray panel and the pointer in the corner.
        const QRect rest[] = {QRect(0, 0, 1920, box.top() - 30), QRect(0, 0, box.left() - 30, 1000),
                              QRect(0, box.bottom() + 30, 1700, 1000 - box.bottom() - 30),
                              QRect(box.right() + 30, 0, textArea.left() - box.right() - 60, 1000)};
        for (const QRect& r : rest)
            QCOMPARE(saved.copy(r), desktop.copy(r));
    }
};

QTEST_MAIN(FullScreenSave)
#include "tst_e2e_fullscreen_save.moc"
