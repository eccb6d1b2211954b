// SPDX-License-Identifier: GPL-3.0-or-later
// Scrolling captures of a real window that scrolls a known tall picture:
// from the command line (the window under the pointer, or --region), from
// the tray menu (a window picked on the overlay) and from the hotkey (a
// region dragged on it). Each picture is compared row for row with the
// window's content: every row once, in order, the fixed bars once.
// Escape ends a capture early with the rows taken so far.
#include "e2escenario.h"
#include "scrollpage.h"
#include "testenv.h"

#include <QProcess>
#include <QtTest>
#include <cstring>

namespace {

constexpr int pageWidth = 800;

struct Placement {
    QRect view;   // the page's part of the view, on the desktop
    QRect client; // the window's client area
};

} // namespace

class ScrollCaptureScenario : public E2eScenario {
    Q_OBJECT

    QProcess fixture;
    QString folder;

    bool startFixture(const QStringList& args, Placement* placement)
    {
        fixture.start(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/zorvane_scroll_fixture"),
                      args);
        if (!fixture.waitForStarted(10000))
            return false;
        const QImage top = scrollPage(pageWidth, 40);
        // Shown, placed by the window manager and painted: the page's first
        // rows are on the screen where the window says its view is.
        return TestEnv::waitFor(
            [&] {
                fixture.write("where\n");
                if (!fixture.waitForReadyRead(2000))
                    return false;
                const QList<QByteArray> f = fixture.readAll().trimmed().split(' ');
                if (f.size() != 8)
                    return false;
                placement->view = QRect(f[0].toInt(), f[1].toInt(), pageWidth, f[3].toInt());
                placement->client = QRect(f[4].toInt(), f[5].toInt(), f[6].toInt(), f[7].toInt());
                const QRect shown(placement->view.topLeft(), top.size());
                return rgb(s->grabDisplay().copy(shown)) == top;
            },
            15000);
    }

    void stopFixture()
    {
        if (fixture.state() != QProcess::NotRunning) {
            fixture.kill();
            fixture.waitForFinished(5000);
        }
    }

    // The picture holds `header` rows of its own, then the page's rows
    // [first, last) from column `column`, then `footer` rows of its own.
    static QString differences(const QImage& picture, const QImage& page, int column, int header,
                               int first, int last, int footer)
    {
        if (picture.isNull())
            return QStringLiteral("no picture");
        const int rows = last - first;
        if (picture.height() != header + rows + footer)
            return QStringLiteral("%1 rows, not %2")
                .arg(picture.height())
                .arg(header + rows + footer);
        const QImage shot = rgb(picture);
        const int width = std::min(shot.width(), page.width() - column);
        for (int r = 0; r < rows; ++r)
            if (std::memcmp(shot.constScanLine(header + r),
                            page.constScanLine(first + r) + column * 4, size_t(width) * 4) != 0)
                return QStringLiteral("picture row %1 is not page row %2")
                    .arg(header + r)
                    .arg(first + r);
        return QString();
    }

    int capture(const QStringList& args)
    {
        QProcess p;
        p.start(TestEnv::binDir() + QStringLiteral("/zorvane"),
                QStringList{QStringLiteral("capture"), QStringLiteral("scroll")} + args);
        if (!p.waitForStarted(10000) ||
            !TestEnv::waitFor([&] { return p.state() == QProcess::NotRunning; }, 90000))
            return -1;
        if (p.exitCode() != 0)
            qWarning() << p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QImage waitForSaved()
    {
        const QString path = folder + QStringLiteral("/scroll-1.png");
        QImage picture;
        TestEnv::waitFor(
            [&] {
                picture = QImage(path);
                return !picture.isNull();
            },
            90000);
        return picture;
    }

private slots:
    void init()
    {
        s = std::make_unique<E2eSession>();
        QVERIFY(s->startServer());
        // The home folder outlives each function: no picture of an earlier one.
        folder = QDir::homePath() + QStringLiteral("/shots");
        QDir(folder).removeRecursively();
        // Nor its settings: the height limit is the default one.
        QFile::remove(s->settingsPath());
        s->writeSettings({{QStringLiteral("save_folder"), folder},
                          {QStringLiteral("file_name_pattern"), QStringLiteral("scroll-{n}")},
                          {QStringLiteral("after_capture"), QStringLiteral("save")},
                          {QStringLiteral("scrollCapture"), QStringLiteral("Ctrl+Alt+Y")}});
        QVERIFY(s->startApp());
    }

    void cleanup()
    {
        stopFixture();
        E2eScenario::cleanup();
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("fixtureArgs");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("footer");
        QTest::addColumn<bool>("region");
        QTest::newRow("window under the pointer") << QStringList{} << 4000 << 0 << 0 << false;
        QTest::newRow("fixed header and footer")
            << QStringList{"--header", "48", "--footer", "36"} << 4000 << 48 << 36 << false;
        QTest::newRow("content ends within a step")
            << QStringList{"--rows", "2530"} << 2530 << 0 << 0 << false;
        QTest::newRow("region inside the window")
            << QStringList{"--header", "48"} << 4000 << 0 << 0 << true;
    }

    void commandLine()
    {
        QFETCH(QStringList, fixtureArgs);
        QFETCH(int, rows);
        QFETCH(int, header);
        QFETCH(int, footer);
        QFETCH(bool, region);
        Placement at;
        QVERIFY(startFixture(fixtureArgs, &at));
        const QString path = QDir::homePath() + QStringLiteral("/long.png");
        const QImage page = scrollPage(pageWidth, rows);
        if (!region) {
            s->moveMouse(at.view.center());
            QCOMPARE(capture({QStringLiteral("--path"), path}), 0);
            const QImage picture(path);
            QCOMPARE(picture.width(), at.client.width());
            const QString wrong = differences(picture, page, 0, header, 0, rows, footer);
            if (!wrong.isEmpty())
                E2eSession::keepPicture(QStringLiteral("scroll-window"), picture);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            return;
        }
        // 100 pixels in from the view's sides, above and below: the page's
        // first and last 100 rows never show in it, nor the scroll bar.
        const QRect part = at.view.adjusted(100, 100, -100, -100);
        s->moveMouse(QPoint(5, 5) + at.client.bottomRight());
        QCOMPARE(capture({QStringLiteral("--region"),
                          QStringLiteral("%1,%2,%3,%4")
                              .arg(part.x())
                              .arg(part.y())
                              .arg(part.width())
                              .arg(part.height()),
                          QStringLiteral("--path"), path}),
                 0);
        const QImage picture(path);
        QCOMPARE(picture.width(), part.width());
        const QString wrong = differences(picture, page, 100, 0, 100, rows - 100, 0);
        if (!wrong.isEmpty())
            E2eSession::keepPicture(QStringLiteral("scroll-region"), picture);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Settings -> Saving's height limit ends the capture there: the page's
    // first rows, exactly as many as allowed.
    void heightLimitCutsThePicture()
    {
        s->writeSettings({{QStringLiteral("scrollCaptureMaxHeight"), 1500}});
        Placement at;
        QVERIFY(startFixture({}, &at));
        s->moveMouse(at.view.center());
        const QString path = QDir::homePath() + QStringLiteral("/limited.png");
        QCOMPARE(capture({QStringLiteral("--path"), path}), 0);
        const QString wrong =
            differences(QImage(path), scrollPage(pageWidth, 4000), 0, 0, 0, 1500, 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The tray entry opens the overlay; a click on the window scrolls it.
    void trayEntryPicksAWindow()
    {
        Placement at;
        QVERIFY(startFixture({QStringLiteral("--footer"), QStringLiteral("30")}, &at));
        QVERIFY(s->chooseFromTrayMenu({QStringLiteral("r")}));
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
        QVERIFY(!overlay.isNull());
        QVERIFY(s->waitForActive(overlay));
        s->click(at.view.center());
        const QImage picture = waitForSaved();
        QCOMPARE(picture.width(), at.client.width());
        const QString wrong = differences(picture, scrollPage(pageWidth, 4000), 0, 0, 0, 4000, 30);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The hotkey opens the overlay; a dragged region is scrolled.
    void hotkeyScrollsADraggedRegion()
    {
        Placement at;
        QVERIFY(startFixture({}, &at));
        s->key(QStringLiteral("ctrl+alt+y"));
        const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
        QVERIFY(!overlay.isNull());
        QVERIFY(s->waitForActive(overlay));
        const QRect part = at.view.adjusted(50, 80, -150, -120);
        s->drag(part.topLeft(), part.bottomRight());
        const QImage picture = waitForSaved();
        QCOMPARE(picture.width(), part.width());
        const QString wrong =
            differences(picture, scrollPage(pageWidth, 4000), 50, 0, 80, 4000 - 120, 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Escape on the capture's bar ends it: the picture is what was taken,
    // from the top, exact.
    void escapeKeepsWhatWasTaken()
    {
        Placement at;
        QVERIFY(startFixture({QStringLiteral("--rows"), QStringLiteral("12000")}, &at));
        s->moveMouse(at.view.center());
        const QString path = QDir::homePath() + QStringLiteral("/early.png");
        QProcess p;
        p.start(
            TestEnv::binDir() + QStringLiteral("/zorvane"),
            {QStringLiteral("capture"), QStringLiteral("scroll"), QStringLiteral("--path"), path});
        QVERIFY(p.waitForStarted(10000));
        const AppWindow bar = s->waitForWindow(QStringLiteral("Scrolling capture"));
        QVERIFY(!bar.isNull());
        QVERIFY(s->waitForActive(bar));
        const QImage page = scrollPage(pageWidth, 12000);
        // Well under way: the view shows the page from row 1200 on or
        // further, so the frames before it (more than one) are taken.
        QHash<QByteArray, int> rowAt;
        for (int y = 0; y < page.height(); ++y)
            rowAt.insert(
                QByteArray(reinterpret_cast<const char*>(page.constScanLine(y)), pageWidth * 4), y);
        QVERIFY(TestEnv::waitFor(
            [&] {
                const QImage shown =
                    rgb(s->grabDisplay().copy(QRect(at.view.topLeft(), QSize(pageWidth, 1))));
                return rowAt.value(QByteArray(reinterpret_cast<const char*>(shown.constScanLine(0)),
                                              pageWidth * 4)) >= 1200;
            },
            30000));
        s->key(QStringLiteral("Escape"));
        QVERIFY(TestEnv::waitFor([&] { return p.state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(p.exitCode(), 0);
        const QImage picture(path);
        QVERIFY2(picture.height() > at.view.height(),
                 qPrintable(QStringLiteral("%1 rows").arg(picture.height())));
        QVERIFY2(picture.height() < 12000, qPrintable(QString::number(picture.height())));
        const QString wrong = differences(picture, page, 0, 0, 0, picture.height(), 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

QTEST_MAIN(ScrollCaptureScenario)
#include "tst_e2e_scroll_capture.moc"
