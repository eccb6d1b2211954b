// SPDX-License-Identifier: GPL-3.0-or-later
// Zorvane's keys in the desktop's own terms: GNOME's accelerator strings
// and the bindsym lines for a wlroots compositor's configuration, from the
// keys set in Settings. (Writing them into GNOME's shortcuts and a key press
// firing them is the GNOME desktop scenario's.)
#include "core/appsettings.h"
#include "settings/desktopshortcuts.h"

#include <QKeySequence>
#include <QtTest>

class TestDesktopShortcuts : public QObject {
    Q_OBJECT
private slots:
    void gnomeAccelerators_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("accelerator");
        QTest::newRow("plain") << "Print" << "Print";
        QTest::newRow("ctrl") << "Ctrl+Print" << "<Control>Print";
        QTest::newRow("shift alt") << "Alt+Shift+Print" << "<Shift><Alt>Print";
        QTest::newRow("super letter") << "Meta+S" << "<Super>S";
        QTest::newRow("page") << "Ctrl+PgUp" << "<Control>Page_Up";
        QTest::newRow("none") << "" << "";
    }
    void gnomeAccelerators()
    {
        QFETCH(QString, keys);
        QFETCH(QString, accelerator);
        QCOMPARE(DesktopShortcuts::gnomeAccelerator(QKeySequence(keys, QKeySequence::PortableText)),
                 accelerator);
    }

    // The keys as set, each with the command that reaches the running copy;
    // a capture without a key has no line.
    void swayLinesFollowTheSettings()
    {
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("Print"));
        AppSettings::setValue(Keys::fullScreenCapture, QStringLiteral("Ctrl+Alt+F"));
        AppSettings::setValue(Keys::lastRegionCapture, QString());
        QCOMPARE(DesktopShortcuts::swayLines(QStringLiteral("zorvane")),
                 (QStringList{"bindsym Print exec zorvane --capture-region",
                              "bindsym Ctrl+Mod1+F exec zorvane capture full"}));
    }

    void desktopFromTheSession_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<int>("desktop");
        QTest::newRow("gnome") << "GNOME" << int(DesktopShortcuts::Desktop::Gnome);
        QTest::newRow("ubuntu") << "ubuntu:GNOME" << int(DesktopShortcuts::Desktop::Gnome);
        QTest::newRow("sway") << "sway" << int(DesktopShortcuts::Desktop::Wlroots);
        QTest::newRow("kde") << "KDE" << int(DesktopShortcuts::Desktop::Other);
    }
    void desktopFromTheSession()
    {
        QFETCH(QString, names);
        QFETCH(int, desktop);
        qputenv("XDG_CURRENT_DESKTOP", names.toUtf8());
        QCOMPARE(int(DesktopShortcuts::current()), desktop);
    }
};

QTEST_GUILESS_MAIN(TestDesktopShortcuts)
#include "tst_desktopshortcuts.moc"
