// SPDX-License-Identifier: GPL-3.0-or-later
// The cloud server has gone away when the user uploads a capture: a
// message box tells so and the picture waits on the desktop as
// Desktop/Zorvane/screenshot1.png.
#include "desktoppattern.h"
#include "e2escenario.h"

#include <QtTest>

class UploadOffline : public E2eScenario {
    Q_OBJECT

private slots:
    void failedUploadIsRescuedToTheDesktop()
    {
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        s->moveMouse(QPoint(1500, 900)); // the pointer stays out of the picture

        s->key(QStringLiteral("Print"));
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
        QVERIFY(!overlay.isNull());
        const QRect region(400, 300, 300, 200);
        s->drag(region.topLeft(), region.bottomRight()); // both end pixels are kept
        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!editor.isNull());
        QVERIFY(s->waitForActive(editor));

        s->stopServer(true);
        s->key(QStringLiteral("ctrl+space"));

        // The editor goes away, the upload box stands near the bottom-right
        // corner, the upload fails and a message box appears.
        QVERIFY(s->waitForWindowGone(editor)); // the message box is named "Zorvane" too
        const AppWindow progress = s->waitForWindow(QStringLiteral("Form"));
        QVERIFY(!progress.isNull());
        QCOMPARE(progress.geometry, QRect(1920 - 320, 1080 - 120, 299, 71));
        const AppWindow box = s->waitForWindow([&](const AppWindow& w) {
            return w.geometry != s->trayIcon() && w.name != QLatin1String("Form");
        });
        QVERIFY2(!box.isNull(), "no message box");

        const QString rescued =
            QDir::homePath() + QStringLiteral("/Desktop/Zorvane/screenshot1.png");
        QVERIFY(QFileInfo::exists(rescued));
        QImage picture(rescued, "PNG");
        QCOMPARE(picture.size(), region.size());
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), DesktopPattern::part(region));

        // Answered, the box closes and the upload box fades away.
        QVERIFY(s->waitForActive(box));
        s->key(QStringLiteral("Return"));
        QVERIFY(s->waitForWindowGone(box));
    }
};

QTEST_MAIN(UploadOffline)
#include "tst_e2e_upload_offline.moc"
