// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop where the user asked Qt for a scale factor: the region the user
// frames is the region captured, pixel for pixel; a full-screen capture has
// the desktop's size; an arrow lands where the mouse drew it.
#include "desktoppattern.h"
#include "e2esession.h"
#include "testenv.h"

#include <QtTest>
#include <memory>

namespace {

bool isRed(QRgb c)
{
    return qRed(c) >= 200 && qGreen(c) <= 60 && qBlue(c) <= 60;
}

} // namespace

class ScaledDesktop : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<E2eSession> s;

    QImage clipboardPicture() const
    {
        QImage picture;
        TestEnv::waitFor([&] {
            return picture.loadFromData(s->clipboardData(QStringLiteral("image/png")), "PNG");
        });
        return picture.convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void init()
    {
        s = std::make_unique<E2eSession>();
        s->writeSettings();
    }

    void cleanup()
    {
        if (QTest::currentTestFailed())
            s->saveArtifacts();
        s.reset();
        qunsetenv("QT_SCALE_FACTOR");
    }

    void framedIsCaptured_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::newRow("no factor") << QString();
        QTest::newRow("QT_SCALE_FACTOR=2") << "2";
        QTest::newRow("QT_SCALE_FACTOR=1.5") << "1.5";
    }

    void framedIsCaptured()
    {
        QFETCH(QString, factor);
        if (!factor.isEmpty())
            qputenv("QT_SCALE_FACTOR", factor.toUtf8());
        QVERIFY(s->startApp());
        qunsetenv("QT_SCALE_FACTOR");
        const QSize desktop(1920, 1080);
        DesktopPattern::showOnRoot(DesktopPattern::make(desktop));
        s->moveMouse(QPoint(1700, 1000));

        // A region: exactly the framed desktop pixels, both ends included.
        s->key(QStringLiteral("Print"));
        QVERIFY(!s->waitForWindow(QStringLiteral("SelectRegion")).isNull());
        const QRect region(400, 300, 200, 150);
        s->drag(region.topLeft(), region.bottomRight());
        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!editor.isNull());
        QVERIFY(s->waitForActive(editor));
        const QImage expected = DesktopPattern::part(region);
        s->key(QStringLiteral("ctrl+c"));
        QCOMPARE(clipboardPicture(), expected.convertToFormat(QImage::Format_RGB32));

        // The editor shows it one to one, and an arrow drawn from A to B
        // starts and ends there on the picture.
        const QPoint canvas = s->waitForPictureIn(editor, expected);
        QVERIFY(!canvas.isNull());
        QVERIFY(!s->clickToolbarButton(editor, QStringLiteral("arrow"), QStringLiteral("arrow_a"))
                     .isNull());
        const QPoint from(30, 75), to(170, 75);
        s->drag(canvas + from, canvas + to);
        s->key(QStringLiteral("ctrl+c"));
        QImage drawn;
        QVERIFY(TestEnv::waitFor([&] {
            drawn = clipboardPicture();
            return drawn.size() == region.size() && isRed(drawn.pixel(100, 75));
        }));
        QVERIFY(isRed(drawn.pixel(from + QPoint(2, 0))));
        QVERIFY(isRed(drawn.pixel(to - QPoint(2, 0))));
        QVERIFY(!isRed(drawn.pixel(from - QPoint(6, 0))));
        QVERIFY(!isRed(drawn.pixel(to + QPoint(6, 0))));
        QCOMPARE(drawn.pixel(5, 5), expected.pixel(5, 5));

        // The whole desktop at its full size.
        s->key(QStringLiteral("Escape"));
        s->key(QStringLiteral("ctrl+Print"));
        QVERIFY(TestEnv::waitFor([&] {
            const QImage whole = clipboardPicture();
            if (whole.size() != desktop)
                s->key(QStringLiteral("ctrl+c"));
            return whole.size() == desktop &&
                   whole.pixel(1234, 567) == DesktopPattern::at(1234, 567);
        }));
    }
};

QTEST_MAIN(ScaledDesktop)
#include "tst_e2e_scaled_desktop.moc"
