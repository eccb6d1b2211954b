// SPDX-License-Identifier: GPL-3.0-or-later
// KWin's own screenshot interface on a headless KWin session whose desktop
// entries (written by wlrun as a package installs its own) grant it to this
// program and to the built zorvane: the pictures are the portal's, pixel for
// pixel, and a capture needs no portal at all. Where KWin does not grant it,
// the portal takes them (tst_wayland_capture).
#include "patternwindow.h"
#include "waylandsession.h"

#include "platform/kwinscreensource.h"
#include "testenv.h"

#include <QtTest>

class WaylandKWinScreenshot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        desktop = WaylandSession::positionPattern(QSize(1920, 1080));
        window = new PatternWindow(desktop);
        window->showFullScreen();
        // The pointer is in both pictures: it waits in the corner.
        QVERIFY(session.input({"move", "1919", "1079"}));
        QVERIFY(TestEnv::waitFor(
            [&] {
                const QImage now = WaylandSession::screenshot();
                return !now.isNull() &&
                       now.copy(0, 0, 1800, 1000) == desktop.copy(0, 0, 1800, 1000);
            },
            30000));
    }

    void cleanupTestCase() { delete window; }

    void directPictureIsThePortals()
    {
        QVERIFY(KWinScreenSource::available());
        const QImage portal = WaylandSession::screenshot();
        QVERIFY(!portal.isNull());
        KWinScreenSource source;
        const QImage direct = WaylandSession::grabWith(source);
        QVERIFY(!source.refusedByKWin());
        QCOMPARE(direct.size(), portal.size());
        QVERIFY(direct == portal);
        // A part of the desktop is that part of the picture.
        QVERIFY(WaylandSession::grabWith(source, QRect(100, 200, 300, 150)) ==
                portal.copy(100, 200, 300, 150));
    }

    // Without the folder the portal saves into, the portal refuses every
    // screenshot; zorvane's capture does not need it.
    void captureNeedsNoPortalFile()
    {
        const QImage reference = WaylandSession::screenshot();
        QVERIFY(!reference.isNull());
        QDir home = QDir::home();
        QVERIFY(home.rename(QStringLiteral("Pictures"), QStringLiteral("Pictures.away")));
        const auto back = qScopeGuard([&] {
            home.rename(QStringLiteral("Pictures.away"), QStringLiteral("Pictures"));
        });
        session.writeSettings();
        QVERIFY(session.startApp());
        const QString file = QDir(TestEnv::root()).filePath(QStringLiteral("full.png"));
        int code = -1;
        QString errors;
        WaylandSession::run(TestEnv::binDir() + QStringLiteral("/zorvane"),
                            {QStringLiteral("capture"), QStringLiteral("full"),
                             QStringLiteral("--path"), file},
                            &code, 30000, &errors);
        QVERIFY2(code == 0, qPrintable(errors));
        const QImage saved = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), reference.size());
        QVERIFY(saved == reference);
    }

private:
    WaylandSession session;
    QImage desktop;
    PatternWindow* window = nullptr;
};

QTEST_MAIN(WaylandKWinScreenshot)
#include "tst_wayland_kwinscreenshot.moc"
