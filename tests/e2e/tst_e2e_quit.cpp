// SPDX-License-Identifier: GPL-3.0-or-later
// "&Quit" from the tray menu ends the program with status 0, and the pen
// size and colour are in the settings file afterwards.
#include "e2escenario.h"

#include <QtTest>

class Quit : public E2eScenario {
    Q_OBJECT

private slots:
    void quitFromTheTrayMenu()
    {
        // Nothing about the pen is stored before the program ends.
        {
            QSettings before(s->settingsPath(), QSettings::IniFormat);
            QVERIFY(!before.contains(QStringLiteral("sizeTool")));
            QVERIFY(!before.contains(QStringLiteral("colorTool")));
        }

        // "Q" is the mnemonic of "&Quit" and of no other entry.
        QVERIFY(s->chooseFromTrayMenu({QStringLiteral("q")}));
        QVERIFY(s->waitForAppExit(15000));
        QCOMPARE(s->app().exitStatus(), QProcess::NormalExit);
        QCOMPARE(s->app().exitCode(), 0);

        QSettings after(s->settingsPath(), QSettings::IniFormat);
        QCOMPARE(after.value(QStringLiteral("sizeTool")).toString(), QStringLiteral("7"));
        QCOMPARE(after.value(QStringLiteral("colorTool")).toString(), QStringLiteral("#ff0000"));
    }
};

QTEST_MAIN(Quit)
#include "tst_e2e_quit.moc"
