// SPDX-License-Identifier: GPL-3.0-or-later
// The scrolling capture on a headless KWin session, where a program cannot
// turn the wheel over another's window: the user allows the desktop's
// screen cast, scrolls a tall page by hand (wheel turns through KWin's fake
// input) while the bar counts, and stops it with the bar's Stop button.
// The picture holds the page's rows exactly and in order, from the top of
// the view to where it was left. (KWin's virtual screen cannot be shared
// here, so the capture is given the page's window, which it joins whole.)
#include "waylandsession.h"

#include "../e2e/scrollpage.h"
#include "capture/manualscrollcapture.h"
#include "capture/scrollcapturebar.h"
#include "platform/platform.h"
#include "platform/portalscreencast.h"
#include "testenv.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <cstring>

namespace {

// A full-screen window: the page in a scroll view at the top, a black
// panel below it where the capture's bar is to be seen (black, as the
// desktop's dialog is found by what it changes, and its shadow changes no
// black pixel).
class PageWindow : public QWidget {
public:
    PageWindow(const QImage& page, int viewHeight)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette flat = palette();
        flat.setColor(QPalette::Window, Qt::black);
        setPalette(flat);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        view = new QScrollArea(this);
        view->setFrameShape(QFrame::NoFrame);
        view->setFixedHeight(viewHeight);
        // No scroll bar: it looks otherwise when the window is not the
        // active one, as when the desktop's dialog is up.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->verticalScrollBar()->setSingleStep(20);
        auto* label = new QLabel;
        label->setPixmap(QPixmap::fromImage(page));
        label->resize(page.size());
        view->setWidget(label);
        layout->addWidget(view);
        layout->addStretch();
    }

    QScrollArea* view;
};

// How many rows of picture are exactly the rows of expected at the same
// height.
int sameRows(const QImage& picture, const QImage& expected)
{
    int same = 0;
    const int bytes = picture.width() * 4;
    for (int r = 0; r < std::min(picture.height(), expected.height()); ++r)
        if (std::memcmp(picture.constScanLine(r), expected.constScanLine(r), size_t(bytes)) == 0)
            ++same;
    return same;
}

} // namespace

class WaylandScroll : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        page = scrollPage(900, 4000);
        window = new PageWindow(page, viewHeight);
        window->showFullScreen();
        QVERIFY(session.input({"move", "1919", "1079"}));
        // Shown when the view's rows are on the screen.
        QVERIFY(TestEnv::waitFor(
            [&] {
                const QImage now = WaylandSession::screenshot();
                return !now.isNull() &&
                       now.copy(0, 0, 900, viewHeight) == page.copy(0, 0, 900, viewHeight);
            },
            30000));
    }

    void cleanupTestCase() { delete window; }

    // Where the wheel is the user's, the tray offers the capture all the
    // same, and the command line's, with no window under the pointer to
    // know of, lets the user pick the region on the overlay (Escape there
    // gives up: status 1).
    void offeredWhereTheWheelIsTheUsers()
    {
        session.writeSettings();
        QVERIFY(session.startApp());
        QVERIFY2(session.trayMenu().contains(QStringLiteral("Capture scrolling")),
                 qPrintable(session.trayMenu().join('|')));
        const QImage before = WaylandSession::screenshot();
        QProcess command;
        command.start(
            TestEnv::binDir() + QStringLiteral("/zorvane"),
            {QStringLiteral("capture"), QStringLiteral("scroll"), QStringLiteral("--raw")});
        QVERIFY(command.waitForStarted());
        QVERIFY(WaylandSession::waitForScreenChange(before));
        QVERIFY(session.input({"key", "1"}));
        QVERIFY(command.waitForFinished(30000));
        QCOMPARE(command.exitCode(), 1);
        QVERIFY(TestEnv::waitFor([&] { return WaylandSession::screenshot() == before; }, 30000));
    }

    // The user scrolls the page by hand in several steps, reading the
    // bar's count between them, and stops: the picture is the window from
    // the top of the page down to the last view, row for row, with the
    // panel below the view once, at the bottom.
    void pageScrolledByHandIsJoined()
    {
        QVERIFY(ManualScrollCapture::available());
        const QRect area(40, 40, 520, 560);
        const QImage before = WaylandSession::screenshot();
        ManualScrollCapture capture(area, 0);
        capture.setSources(PortalScreenCast::Window);
        QSignalSpy finished(&capture, &ScrollSession::finished);
        ScrollCaptureBar bar;
        bar.askToScroll();
        connect(&capture, &ScrollSession::progress, &bar, &ScrollCaptureBar::setHeight);
        connect(&bar, &ScrollCaptureBar::stopRequested, &capture, &ScrollSession::stop);
        capture.start();
        QVERIFY(session.approveShareDialog(before));
        // The first frame is in: the bar comes up with its count (the
        // desktop's list of windows had the page's alone).
        QVERIFY(
            TestEnv::waitFor([&] { return capture.height() > 0 || !finished.isEmpty(); }, 60000));
        QVERIFY2(finished.isEmpty(), qPrintable(finished.value(0).value(1).toString()));
        const QRect place = bar.placeBeside(area);
        bar.show();
        Platform::keepPlaced(&bar);
        // The desktop's dialog is gone before the user starts.
        QVERIFY(TestEnv::waitFor(
            [&] {
                return WaylandSession::screenshot().copy(0, 0, 900, viewHeight) ==
                       before.copy(0, 0, 900, viewHeight);
            },
            30000));

        QScrollBar* scroll = window->view->verticalScrollBar();
        const QPoint centre = area.center();
        for (int step = 0; step < 5; ++step) {
            const int was = scroll->value();
            const int taken = capture.height();
            QVERIFY(session.input(
                {"move", QString::number(centre.x()), QString::number(centre.y()), "wheel", "2"}));
            QVERIFY(TestEnv::waitFor([&] { return scroll->value() > was; }, 30000));
            // A person reads the count before turning on.
            QVERIFY2(TestEnv::waitFor(
                         [&] { return capture.height() > taken || !finished.isEmpty(); }, 30000),
                     qPrintable(QString::number(step)));
            QVERIFY2(finished.isEmpty(), qPrintable(finished.value(0).value(1).toString()));
        }
        const int scrolled = scroll->value();
        QVERIFY2(scrolled > 300, qPrintable(QString::number(scrolled)));
        // Every row the view showed is in: the count says so.
        QVERIFY(TestEnv::waitFor([&] { return capture.height() == 1080 + scrolled; }, 30000));

        // Stop, as the user clicks it.
        auto* stop = bar.findChild<QPushButton*>(QStringLiteral("stopButton"));
        QVERIFY(stop);
        // (A Wayland client is not told where its windows are: the bar is
        // where it was placed.)
        const QPoint at = place.topLeft() + stop->geometry().center();
        QVERIFY(session.input({"move", QString::number(at.x()), QString::number(at.y()), "wait",
                               "100", "down", "272", "wait", "50", "up", "272"}));
        QVERIFY(TestEnv::waitFor([&] { return !finished.isEmpty(); }, 30000));
        QCOMPARE(finished.first().value(1).toString(), QString());
        const QImage picture = finished.first().value(0).value<QImage>();

        QImage expected(1920, 1080 + scrolled, QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter painter(&expected);
        painter.drawImage(0, 0, page.copy(0, 0, 900, viewHeight + scrolled));
        painter.end();
        QCOMPARE(picture.size(), expected.size());
        const int same = sameRows(picture, expected);
        qInfo() << same << "of" << picture.height() << "rows as on the page";
        QVERIFY2(same * 100 >= picture.height() * 97,
                 qPrintable(QStringLiteral("%1 of %2 rows").arg(same).arg(picture.height())));
    }

    // A turn that moves the page as far as the view is high leaves no row
    // the frames share: the capture ends at once, says why, and keeps what was joined
    // before it. The desktop does not ask again (its answer was kept).
    void jumpEndsItWithWhatWasCertain()
    {
        QScrollBar* scroll = window->view->verticalScrollBar();
        scroll->setValue(0);
        QVERIFY(TestEnv::waitFor(
            [&] {
                return WaylandSession::screenshot().copy(0, 0, 900, viewHeight) ==
                       page.copy(0, 0, 900, viewHeight);
            },
            30000));
        ManualScrollCapture capture(QRect(40, 40, 520, 560), 0);
        capture.setSources(PortalScreenCast::Window);
        QSignalSpy finished(&capture, &ScrollSession::finished);
        capture.start();
        QVERIFY(
            TestEnv::waitFor([&] { return capture.height() > 0 || !finished.isEmpty(); }, 60000));
        QVERIFY2(finished.isEmpty(), qPrintable(finished.value(0).value(1).toString()));
        const QPoint centre(300, 300);
        QVERIFY(session.input(
            {"move", QString::number(centre.x()), QString::number(centre.y()), "wheel", "2"}));
        QVERIFY(TestEnv::waitFor([&] { return scroll->value() > 0; }, 30000));
        const int joined = scroll->value();
        QVERIFY(TestEnv::waitFor([&] { return capture.height() == 1080 + joined; }, 30000));
        QVERIFY(session.input({"wheel", "12"}));
        QVERIFY(TestEnv::waitFor([&] { return !finished.isEmpty(); }, 30000));
        // (The view moves a page at most a turn: a whole one, no row shared.)
        QVERIFY2(scroll->value() - joined >= viewHeight,
                 qPrintable(QString::number(scroll->value())));
        QVERIFY2(finished.first().value(1).toString().contains(QStringLiteral("too far")),
                 qPrintable(finished.first().value(1).toString()));
        const QImage picture = finished.first().value(0).value<QImage>();
        QImage expected(1920, 1080 + joined, QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter painter(&expected);
        painter.drawImage(0, 0, page.copy(0, 0, 900, viewHeight + joined));
        painter.end();
        QCOMPARE(picture.size(), expected.size());
        QCOMPARE(sameRows(picture, expected), picture.height());
    }

private:
    static constexpr int viewHeight = 602;
    WaylandSession session;
    QImage page;
    PageWindow* window = nullptr;
};

QTEST_MAIN(WaylandScroll)
#include "tst_wayland_scroll.moc"
