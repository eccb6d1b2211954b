// SPDX-License-Identifier: GPL-3.0-or-later
// On a Wayland desktop with the shortcuts portal the desktop binds the
// capture keys: the Hot Keys tab shows them as set there and offers no
// rebinding of its own.
#include "core/appsettings.h"
#include "settings/settings.h"

#include <QNetworkAccessManager>
#include <QPushButton>
#include <QtTest>

class WaylandSettings : public QObject {
    Q_OBJECT

private slots:
    void hotkeysAreTheDesktops()
    {
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("Print"));
        AppSettings::setValue(Keys::fullScreenCapture, QStringLiteral("Ctrl+Print"));
        QNetworkAccessManager network;
        Settings window(&network);
        window.show();
        window.setCurrentTab(Settings::HotKeysTab);
        const auto* region = window.findChild<QPushButton*>(QStringLiteral("bt_regionHot"));
        const auto* full = window.findChild<QPushButton*>(QStringLiteral("bt_fullHot"));
        QCOMPARE(region->text(), QStringLiteral("Print: set in the desktop's settings"));
        QCOMPARE(full->text(), QStringLiteral("Ctrl+Print: set in the desktop's settings"));
        QVERIFY(!region->isEnabled());
        QVERIFY(!full->isEnabled());
    }
};

QTEST_MAIN(WaylandSettings)
#include "tst_wayland_settings.moc"
