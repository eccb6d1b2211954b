// SPDX-License-Identifier: GPL-3.0-or-later
// The video recorder's outline on a headless KWin session: see-through
// full-screen windows that draw the outline around the recorded rectangle
// (seen through the desktop portal's screenshots) and let clicks reach the
// window below (sent through KWin's fake input).
#include "waylandsession.h"

#include "platform/areaframe.h"
#include "testenv.h"
#include "video/videorecord.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

namespace {

const QRgb backdrop = qRgb(40, 200, 60);

// A full-screen green window that counts the presses it gets.
class ClickCounter : public QWidget {
public:
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(backdrop)); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24 &&
           qAbs(qBlue(a) - qBlue(b)) < 24;
}

struct Probe {
    QPoint at;
    QRgb colour;
};

// Where the screenshot differs from the expected colours; empty when all match.
QString mismatches(const QImage& shot, const QVector<Probe>& probes)
{
    QStringList wrong;
    for (const Probe& probe : probes) {
        const QRgb seen = shot.pixel(probe.at);
        if (!near(seen, probe.colour))
            wrong << QStringLiteral("(%1,%2) %3 instead of %4")
                         .arg(probe.at.x())
                         .arg(probe.at.y())
                         .arg(seen & 0xffffff, 6, 16, QLatin1Char('0'))
                         .arg(probe.colour & 0xffffff, 6, 16, QLatin1Char('0'));
    }
    return wrong.join(QStringLiteral("; "));
}

// Around the rectangle on every side: the black band with its white lines
// outside, the window below just inside and beyond the band (but above it,
// where the toolbar is).
QVector<Probe> outlineProbes(const QRect& area)
{
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QPoint mid = area.center();
    QVector<Probe> probes;
    for (const int x : {area.left() + 40, mid.x(), area.right() - 40}) {
        probes << Probe{{x, area.top() - 3}, black} << Probe{{x, area.top() - 1}, white}
               << Probe{{x, area.top() + 2}, backdrop}
               << Probe{{x, area.bottom() + 3}, black} << Probe{{x, area.bottom() + 1}, white}
               << Probe{{x, area.bottom() - 2}, backdrop}
               << Probe{{x, area.bottom() + 8}, backdrop};
    }
    for (const int y : {area.top() + 40, mid.y(), area.bottom() - 40}) {
        probes << Probe{{area.left() - 3, y}, black} << Probe{{area.left() - 1, y}, white}
               << Probe{{area.left() + 2, y}, backdrop} << Probe{{area.left() - 8, y}, backdrop}
               << Probe{{area.right() + 3, y}, black} << Probe{{area.right() + 1, y}, white}
               << Probe{{area.right() - 2, y}, backdrop} << Probe{{area.right() + 8, y}, backdrop};
    }
    probes << Probe{mid, backdrop};
    return probes;
}

// The toolbar's dark bar shows at the toolbar's own place (between its
// buttons, which are at both ends).
bool toolbarShown(const VideoRecord& recorder)
{
    const QRgb seen = WaylandSession::screenshot().pixel(recorder.pos() + QPoint(400, 20));
    return qRed(seen) < 70 && qGreen(seen) < 70 && qBlue(seen) < 70;
}

} // namespace

class WaylandVideoFrame : public QObject {
    Q_OBJECT

private slots:
    void outlineIsDrawnAroundTheAreaAndClicksPassThrough()
    {
        // The pointer away from the places looked at.
        QVERIFY(session.input({"move", "1919", "1079"}));
        ClickCounter below;
        below.showFullScreen();
        QVERIFY(TestEnv::waitFor(
            [] {
                const QImage shot = WaylandSession::screenshot();
                return !shot.isNull() && near(shot.pixel(960, 540), backdrop) &&
                       near(shot.pixel(10, 10), backdrop);
            },
            30000));

        // As the tray entry opens it: shown, then moved (the compositor
        // puts the toolbar itself where it likes).
        auto* recorder = new VideoRecord;
        recorder->show();
        recorder->move(300, 200);
        const QRect area = recorder->captureGeometry();
        QCOMPARE(area, QRect(305, 239, 623, 500));
        QScreen* screen = QGuiApplication::screenAt(area.center());
        QVERIFY(screen);

        // One window over the whole screen that holds the rectangle.
        AreaFrame* outline = recorder->outline();
        QVERIFY(outline);
        QTRY_COMPARE_WITH_TIMEOUT(outline->windows().size(), 1, 30000);
        QPointer<QWidget> window = outline->windows().first();
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 30000);
        QCOMPARE(window->windowHandle()->screen(), screen);
        QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), screen->geometry(), 30000);
        QVERIFY(window->windowFlags().testFlag(Qt::WindowTransparentForInput));

        const QVector<Probe> probes = outlineProbes(area);
        QString wrong;
        const bool drawn = TestEnv::waitFor(
            [&] {
                const QImage shot = WaylandSession::screenshot();
                wrong = mismatches(shot, probes);
                if (!wrong.isEmpty())
                    shot.save(QDir(TestEnv::root()).filePath(QStringLiteral("outline.png")));
                return wrong.isEmpty();
            },
            30000);
        QVERIFY2(drawn, qPrintable(wrong));

        // The toolbar is where it was put, right above the rectangle.
        QVERIFY(TestEnv::waitFor([&] { return toolbarShown(*recorder); }, 30000));

        // Dragged by its move bar as a person would: the outline follows the
        // pointer, and the recorder goes there at the release; then back.
        auto* bar = recorder->findChild<QWidget*>(QStringLiteral("moveBar"));
        QVERIFY(bar);
        for (const QPoint& by : {QPoint(150, 100), QPoint(-150, -100)}) {
            const QPoint from = recorder->pos();
            const QPoint start = bar->mapTo(recorder, bar->rect().center()) + from;
            QStringList steps{"move", QString::number(start.x()), QString::number(start.y()),
                              "wait", "100", "down", "272", "wait", "50"};
            for (int i = 1; i <= 6; ++i) {
                const QPoint at = start + by * i / 6;
                steps << "move" << QString::number(at.x()) << QString::number(at.y()) << "wait"
                      << "40";
            }
            QVERIFY(session.input(steps));
            // The outline shows the new place while the button is held.
            const QVector<Probe> heldProbes = outlineProbes(area.translated(from - QPoint(300, 200) + by));
            QVERIFY2(TestEnv::waitFor(
                         [&] {
                             wrong = mismatches(WaylandSession::screenshot(), heldProbes);
                             return wrong.isEmpty();
                         },
                         30000),
                     qPrintable(wrong));
            QVERIFY(session.input({"up", "272"}));
            QTRY_COMPARE_WITH_TIMEOUT(recorder->pos(), from + by, 30000);
            QVERIFY(TestEnv::waitFor([&] { return toolbarShown(*recorder); }, 30000));
        }
        QCOMPARE(recorder->captureGeometry(), area);

        // Clicks inside the rectangle and on the outline itself reach the
        // window below.
        const QPoint inside = area.center();
        const QPoint onOutline(area.left() - 3, area.center().y());
        for (const QPoint& at : {inside, onOutline}) {
            const int before = below.presses;
            QVERIFY(session.input({"move", QString::number(at.x()), QString::number(at.y()), "wait",
                                   "100", "down", "272", "wait", "50", "up", "272"}));
            QTRY_COMPARE_WITH_TIMEOUT(below.presses, before + 1, 30000);
        }
        QVERIFY(session.input({"move", "1919", "1079"}));

        // The window below is now the active one and in front of the
        // toolbar; the outline stays above it and follows the recorder.
        recorder->move(600, 300);
        const QRect moved = recorder->captureGeometry();
        const QVector<Probe> movedProbes = outlineProbes(moved);
        QVERIFY2(TestEnv::waitFor(
                     [&] {
                         wrong = mismatches(WaylandSession::screenshot(), movedProbes);
                         return wrong.isEmpty();
                     },
                     30000),
                 qPrintable(wrong));

        // Closed with the recorder, which goes too.
        QPointer<VideoRecord> closing = recorder;
        recorder->close();
        QTRY_VERIFY_WITH_TIMEOUT(!closing && !window, 30000);
        QVERIFY(TestEnv::waitFor(
            [&] {
                const QImage shot = WaylandSession::screenshot();
                return !shot.isNull() &&
                       near(shot.pixel(moved.left() - 3, moved.center().y()), backdrop);
            },
            30000));
    }

    // Record asks the desktop which screen to share: the outline stays, above
    // the desktop's dialog too, and after the question is turned down the
    // recorder is back to framing with its outline. (A screen cast of KWin's
    // virtual output is refused by the desktop here, so no frames come.)
    void outlineStaysWhileTheRecordingStarts()
    {
        DialogScript dialogs;
        QVERIFY(session.input({"move", "1919", "1079"}));
        ClickCounter below;
        below.showFullScreen();
        auto* recorder = new VideoRecord;
        recorder->show();
        recorder->move(200, 100);
        const QRect area = recorder->captureGeometry();
        const QVector<Probe> probes = outlineProbes(area);
        QVector<Probe> band;
        for (const Probe& probe : probes)
            if (probe.colour != backdrop)
                band << probe;
        QString wrong;
        const auto shows = [&](const QVector<Probe>& expected) {
            return TestEnv::waitFor(
                [&] {
                    const QImage shot = WaylandSession::screenshot();
                    wrong = mismatches(shot, expected);
                    if (!wrong.isEmpty())
                        shot.save(QDir(TestEnv::root()).filePath(QStringLiteral("start.png")));
                    return wrong.isEmpty();
                },
                30000);
        };
        QVERIFY2(shows(probes), qPrintable(wrong));

        QSignalSpy failed(recorder, &VideoRecord::recordingFailed);
        const QImage before = WaylandSession::screenshot();
        recorder->on_bt_start_rec_clicked();
        QVERIFY(recorder->isRecording());
        QVERIFY(TestEnv::waitFor(
            [&] {
                const QRect dialog =
                    WaylandSession::changedArea(before, WaylandSession::screenshot());
                return dialog.width() > 600 && dialog.height() > 500;
            },
            30000));
        QVERIFY(recorder->isRecording());
        QCOMPARE(recorder->outline()->windows().size(), 1);
        QVERIFY2(shows(band), qPrintable(wrong));

        // Escape turns the question down; the recorder says so (answered
        // by the dialog script) and frames again.
        QVERIFY(session.input({"key", "1"}));
        QVERIFY(TestEnv::waitFor([&] { return !recorder->isRecording(); }, 30000));
        QVERIFY(!dialogs.asked().isEmpty());
        QCOMPARE(recorder->outline()->windows().size(), 1);
        QVERIFY2(shows(probes), qPrintable(wrong));

        QPointer<VideoRecord> closing = recorder;
        recorder->close();
        QTRY_VERIFY_WITH_TIMEOUT(!closing, 30000);
    }

private:
    WaylandSession session;
};

QTEST_MAIN(WaylandVideoFrame)
#include "tst_wayland_videoframe.moc"
