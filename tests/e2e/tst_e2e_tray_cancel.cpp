// SPDX-License-Identifier: GPL-3.0-or-later
// A click on the tray icon opens the region overlay; Escape cancels it,
// nothing else opens, and the next click opens the overlay again.
#include "e2escenario.h"

#include <QtTest>

class TrayCancel : public E2eScenario {
    Q_OBJECT

private slots:
    void escapeCancelsAndTheNextClickWorks()
    {
        const QRect desktop(0, 0, 1920, 1080);
        for (int round = 1; round <= 2; ++round) {
            s->clickTray();
            const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
            QVERIFY2(!overlay.isNull(), qPrintable(QString("round %1").arg(round)));
            QCOMPARE(overlay.geometry, desktop);
            QVERIFY(s->waitForActive(overlay));

            s->key(QStringLiteral("Escape"));
            QVERIFY(s->waitForWindowGone(QStringLiteral("SelectRegion")));
            // Only the tray icon is left: no editor, no message.
            QVERIFY(s->waitForOnlyTheTray());
        }
    }
};

QTEST_MAIN(TrayCancel)
#include "tst_e2e_tray_cancel.moc"
