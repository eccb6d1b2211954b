// SPDX-License-Identifier: GPL-3.0-or-later
// The capture hotkeys on a headless KWin Wayland session go through the
// GlobalShortcuts portal. Once zorvane has bound all six, each injected key
// opens what it names: the selection overlay, the editor, the text reading,
// or the notice that tells why it cannot.
#include "waylandsession.h"

#include "core/appsettings.h"
#include "testenv.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QPainter>
#include <QWidget>
#include <QtTest>

namespace {

// The shortcuts the desktop holds for zorvane's portal session.
QStringList boundShortcuts()
{
    QDBusInterface component(QStringLiteral("org.kde.kglobalaccel"),
                             QStringLiteral("/component/zorvane"),
                             QStringLiteral("org.kde.kglobalaccel.Component"));
    const QDBusReply<QStringList> names = component.call(QStringLiteral("shortcutNames"));
    return names.isValid() ? names.value() : QStringList();
}

// A full-screen desktop with one line of large text, for the text reading.
class TextDesktop : public QWidget {
public:
    TextDesktop()
    {
        setWindowTitle(QStringLiteral("Hotkey test desktop"));
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(90);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 400, width(), 200), Qt::AlignCenter, QStringLiteral("QUIET HARBOR"));
    }
};

// What a key opens.
enum class Opens {
    RegionToEditor, // the overlay; a dragged region goes to the editor
    Editor,         // the editor at once
    Notice,         // no window: a notice says why
    TextReading,    // the overlay; a dragged region is read to the clipboard
};

const QString overlay = QStringLiteral("SelectRegion");
const QString editor = QStringLiteral("Zorvane");

// evdev: 99 Print (SysRq), 29 left Ctrl, 42 left Shift, 125 left Meta.
QStringList chord(const QStringList& modifiers)
{
    QStringList steps;
    for (const QString& m : modifiers)
        steps << QStringLiteral("keydown") << m;
    steps << QStringLiteral("key") << QStringLiteral("99");
    for (auto m = modifiers.crbegin(); m != modifiers.crend(); ++m)
        steps << QStringLiteral("keyup") << *m;
    return steps;
}

} // namespace

Q_DECLARE_METATYPE(Opens)

class WaylandHotkeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        desktop.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&desktop));
        session.writeSettings();
        // KWin turns Print with Alt into a key it cannot name (the system
        // request key), so no Alt+Print combination ever reaches a global
        // shortcut there: the three hotkeys that hold Alt by default are
        // bound to keys the desktop delivers.
        AppSettings::setValue(Keys::windowCapture, QStringLiteral("Meta+Print"));
        AppSettings::setValue(Keys::activeWindowCapture, QStringLiteral("Meta+Shift+Print"));
        AppSettings::setValue(Keys::textCapture, QStringLiteral("Ctrl+Shift+Print"));
        QVERIFY(session.startApp());
        // Region, full screen, window, active window, last region and text.
        QVERIFY(TestEnv::waitFor([] { return boundShortcuts().size() == 6; }, 30000));
    }

    void hotkeys_data()
    {
        QTest::addColumn<QStringList>("modifiers");
        QTest::addColumn<Opens>("opens");
        QTest::newRow("Print: region") << QStringList{} << Opens::RegionToEditor;
        QTest::newRow("Ctrl+Print: full screen") << QStringList{"29"} << Opens::Editor;
        // KWin keeps its windows from clients: both window modes are
        // refused with the reason.
        QTest::newRow("Meta+Print: window") << QStringList{"125"} << Opens::Notice;
        QTest::newRow("Meta+Shift+Print: active window")
            << QStringList{"125", "42"} << Opens::Notice;
        // The region of the first row, taken again without asking.
        QTest::newRow("Shift+Print: last region") << QStringList{"42"} << Opens::Editor;
        QTest::newRow("Ctrl+Shift+Print: text") << QStringList{"29", "42"} << Opens::TextReading;
    }

    void hotkeys()
    {
        QFETCH(QStringList, modifiers);
        QFETCH(Opens, opens);
        QVERIFY(!WaylandSession::hasWindow(overlay));
        QVERIFY(!WaylandSession::hasWindow(editor));
        const QString noticeBefore = WaylandSession::lastNotice();
        const uint noticesBefore = WaylandSession::noticeCount();
        QVERIFY(session.input(chord(modifiers)));

        switch (opens) {
        case Opens::RegionToEditor:
        case Opens::TextReading:
            QVERIFY(WaylandSession::waitForWindow(overlay));
            QVERIFY(session.drag(QPoint(300, 380), QPoint(1620, 620)));
            QVERIFY(WaylandSession::waitForWindowGone(overlay));
            if (opens == Opens::RegionToEditor) {
                QVERIFY(WaylandSession::waitForWindow(editor));
                closeEditor();
            } else {
                // The reading ends with a notice that tells what was copied.
                QVERIFY(TestEnv::waitFor(
                    [&] { return WaylandSession::lastNotice() != noticeBefore; }, 60000));
                QVERIFY2(WaylandSession::lastNotice().contains(QLatin1String("QUIET HARBOR")),
                         qPrintable(WaylandSession::lastNotice()));
                QVERIFY(WaylandSession::clipboardData(QStringLiteral("text/plain"))
                            .contains("QUIET HARBOR"));
                QVERIFY(!WaylandSession::hasWindow(editor));
            }
            break;
        case Opens::Editor:
            QVERIFY(WaylandSession::waitForWindow(editor));
            QVERIFY(!WaylandSession::hasWindow(overlay));
            closeEditor();
            break;
        case Opens::Notice:
            QVERIFY(
                TestEnv::waitFor([&] { return WaylandSession::noticeCount() > noticesBefore; }));
            QCOMPARE(WaylandSession::lastNotice(),
                     QStringLiteral("This desktop does not let programs capture a single window. "
                                    "Capture a region around it instead."));
            QVERIFY(!WaylandSession::hasWindow(overlay));
            QVERIFY(!WaylandSession::hasWindow(editor));
            break;
        }
    }

private:
    // Alt+F4: a capture nobody changed closes without a question.
    void closeEditor()
    {
        QVERIFY(session.input({"keydown", "56", "key", "62", "keyup", "56"}));
        QVERIFY(WaylandSession::waitForWindowGone(editor));
    }

    TextDesktop desktop;
    WaylandSession session;
};

QTEST_MAIN(WaylandHotkeys)
#include "tst_wayland_hotkeys.moc"
