// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's size and place for a captured image on a 1920x1080
// display (no window manager, so the geometry is exactly what was asked).
#include "app/appcomposition.h"
#include "app/trayicon.h"
#include "capture/capturecontroller.h"
#include "cloud/uploadlauncher.h"
#include "editor/editordocument.h"
#include "editor/screenshot.h"

#include <QtTest>

class TestPlaceWindow : public QObject {
    Q_OBJECT
private slots:
    void place_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRect>("expected");
        // The form's minimum size (740 x 400, the toolbar's width) applies
        // before centring.
        QTest::newRow("small image, minimum size") << QSize(400, 300) << QRect(590, 315, 740, 400);
        // The frame: 30 wide, 60 high plus the second tool row (36 + 4).
        QTest::newRow("image + frame") << QSize(1000, 600) << QRect(445, 165, 1030, 700);
        QTest::newRow("20 px narrower than the screen")
            << QSize(1900, 300) << QRect(25, 315, 1870, 400);
        QTest::newRow("taller than the screen allows")
            << QSize(1000, 1000) << QRect(445, 50, 1030, 930);
        QTest::newRow("both too large") << QSize(1920, 1080) << QRect(25, 50, 1870, 930);
    }
    void place()
    {
        QFETCH(QSize, image);
        QFETCH(QRect, expected);
        AppComposition app;
        Screenshot& window = *app.editor();
        QPixmap picture(image);
        picture.fill(Qt::gray);
        window.document()->screenImage = picture;
        window.placeWindow();
        QCOMPARE(window.geometry(), expected);
    }
};

QTEST_MAIN(TestPlaceWindow)
#include "tst_placewindow.moc"
