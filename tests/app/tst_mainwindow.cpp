// SPDX-License-Identifier: GPL-3.0-or-later
// The tray application as a user meets it: a real tray host (trayer) on its
// own display, real clicks, the settings store, and the analytics hits as
// they reach a loopback server.
#include "app/appcomposition.h"
#include "app/languageswitcher.h"
#include "app/trayicon.h"
#include "cloud/analytics.h"
#include "core/appsettings.h"
#include "editor/editordocument.h"
#include "editor/screenshot.h"
#include "httprecorder.h"
#include "testenv.h"

#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSysInfo>
#include <QTcpServer>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private:
    // Created once in initTestCase and parented to the test object, so it lives through every test
    // function. Each endpoint points at it unless a test points them elsewhere, and its request
    // log keeps growing until a test calls clear().
    HttpRecorder* recorder = nullptr;

    // The analytics hits among the recorded requests.
    QList<HttpRecorder::Request> hits() const
    {
        // The update check at start-up and other requests reach the same recorder, so only
        // requests whose target is "/collect" count as analytics hits.
        QList<HttpRecorder::Request> out;
        for (const auto& r : recorder->requests())
            if (r.target == "/collect")
                out << r;
        return out;
    }

private slots:
    void initTestCase()
    {
        // This version comes back as "av=203" at the end of every body that expectedHit builds.
        QCoreApplication::setApplicationVersion(QStringLiteral("203"));
        // Without this, closing the editor window would end the event loop that
        // closingTheEditorKeepsTheTray expects to keep running.
        QApplication::setQuitOnLastWindowClosed(false);
        recorder = new HttpRecorder(this);
        TestEnv::pointEndpointsAt(recorder->baseUrl());
    }

    void installationIdCreatedOnceAndHitsSent()
    {
        // QtTest runs slots in declaration order, and initTestCase builds no AppComposition, so no
        // installation id can be stored yet.
        QVERIFY(AppSettings::text(Keys::uuid).isEmpty());
        QString first;
        {
            AppComposition app;
            first = AppSettings::text(Keys::uuid);
            // 38 characters are a 36-character UUID plus the two braces checked on the next line.
            QCOMPARE(first.size(), 38);
            QVERIFY(first.startsWith('{') && first.endsWith('}'));

            // The start-up hit leaves at once and carries no event (the
            // update check at start-up goes to the same recorder).
            QVERIFY(TestEnv::waitFor([&] { return hits().size() >= 1; }, 10000));
            // The first hit is the start-up one, so it must match expectedHit with empty params,
            // which adds no "&t=event&" part.
            const auto hit = hits().at(0);
            QCOMPARE(hit.method, QByteArray("POST"));
            QCOMPARE(hit.target, QByteArray("/collect"));
            QCOMPARE(hit.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
            QCOMPARE(hit.body, expectedHit(first, QString()));

            app.analytics()->requestAnalyticsView(
                QStringLiteral("ec=CaptureAction&ea=CaptureRegion"));
            QVERIFY(TestEnv::waitFor([&] { return hits().size() >= 2; }, 10000));
            QCOMPARE(hits().at(1).body, expectedHit(first, "ec=CaptureAction&ea=CaptureRegion"));
        }
        // Built after the first composition is destroyed, it must read the stored id and not make
        // a new one.
        AppComposition again;
        QCOMPARE(AppSettings::text(Keys::uuid), first);
    }

    // "Send usage statistics" off: no hit leaves, neither at start nor for
    // an action; on again, the next one does.
    void statisticsSwitchStopsEveryHit()
    {
        // Set before the composition is built, so the start-up hit is suppressed as well as later
        // events.
        AppSettings::setValue(Keys::sendStatistics, false);
        recorder->clear();
        {
            AppComposition app;
            // Requested while statistics are off; the single hit allowed later must be the Save
            // event, not this one sent late.
            app.analytics()->requestAnalyticsView(QStringLiteral("ec=EditorButtons&ea=Copy"));
            // The update check at start-up leaves through the same network
            // after the start-up hit would have.
            QVERIFY(TestEnv::waitFor(
                [&] {
                    // The update request is the marker that start-up has passed the point where
                    // the start-up hit would have left.
                    for (const auto& r : recorder->requests())
                        if (r.target.contains("update"))
                            return true;
                    return false;
                },
                10000));
            // Switched on while the app is running, with no restart, so the very next request has
            // to go out.
            AppSettings::setValue(Keys::sendStatistics, true);
            app.analytics()->requestAnalyticsView(QStringLiteral("ec=EditorButtons&ea=Save"));
            QVERIFY(TestEnv::waitFor([&] { return !hits().isEmpty(); }, 10000));
            QCOMPARE(hits().size(), 1);
            QVERIFY(hits().at(0).body.endsWith("ec=EditorButtons&ea=Save"));
        }
    }

    void trayMenuOrder()
    {
        AppComposition app;
        QStringList entries;
        // Hidden actions are skipped, and separators are written as "-" so their places in the
        // menu are checked too.
        for (QAction* a : app.tray()->systemTrayMenu()->actions())
            if (a->isVisible())
                entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(
            entries,
            (QStringList{"&Capture Region", "&Capture Full Screen", "Capture &Window",
                         "Capture &last region", "Capture &text", "Capture sc&rolling",
                         "Capture a&fter",
                         "&Capture Video", "-", "&Open image file", "Open from clip&board",
                         "&Send any file", "&All my files / My account", "&History", "-",
                         "&Check updates", "&Settings", "-", "Show &Zorvane window", "&Quit"}));

        // Each capture entry shows its hotkey, and a new one at once.
        const auto shortcuts = [&] {
            QStringList out;
            // The first five actions are the first five capture entries, in the order listed
            // above.
            for (QAction* a : app.tray()->systemTrayMenu()->actions().mid(0, 5))
                out << a->shortcut().toString();
            return out;
        };
        QCOMPARE(shortcuts(), (QStringList{"Print", "Ctrl+Print", "Alt+Print", "Shift+Print",
                                           "Ctrl+Alt+Print"}));
        // The shortcuts lambda rereads the actions, so this shows that the menu follows the
        // setting without being rebuilt. The next line restores "Print" for the later test
        // functions.
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("F7"));
        QCOMPARE(shortcuts().at(0), QStringLiteral("F7"));
        AppSettings::setValue(Keys::regionCapture, QStringLiteral("Print"));
    }

    void trayClickReachesTheIcon()
    {
        AppComposition app;
        QSystemTrayIcon* icon = app.tray()->systemTrayIcon();
        QList<QSystemTrayIcon::ActivationReason> activated;
        connect(icon, &QSystemTrayIcon::activated, this,
                [&](QSystemTrayIcon::ActivationReason r) { activated << r; });
        // trayer embeds the icon a moment after it is shown.
        const QRect place = TestEnv::waitForSteadyPlace([icon] { return icon->geometry(); });
        // An empty rectangle means the tray host never embedded the icon, so there is nothing to
        // click.
        QVERIFY(!place.isEmpty());
        const QPoint c = place.center();
        QProcess::execute(
            "xdotool", {"mousemove", QString::number(c.x()), QString::number(c.y()), "click", "1"});
        QVERIFY(TestEnv::waitFor([&] { return activated.size() > 0; }, 5000));
        // A single left click arrives as Trigger, not DoubleClick or Context.
        QCOMPARE(activated.at(0), QSystemTrayIcon::Trigger);
    }

    void trayShowsWhetherTheCloudAnswers()
    {
        // A port nothing listens on: the start-up hit, update check and push
        // poll cannot connect.
        QTcpServer closed;
        // Listening on port 0 and then closing yields a free port number that nothing listens on,
        // so every connection to it is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        AppSettings::setValue(Keys::analyticsUrl,
                              QStringLiteral("http://127.0.0.1:%1/collect").arg(port));
        AppSettings::setValue(Keys::siteUrl, QStringLiteral("http://127.0.0.1:%1/").arg(port));
        AppSettings::setValue(Keys::pushUrl, QStringLiteral("http://127.0.0.1:%1/push/").arg(port));
        AppComposition app;
        QSystemTrayIcon* icon = app.tray()->systemTrayIcon();
        // Compares the pixels of 16-pixel renderings, since the icon object itself cannot be
        // compared with a resource path.
        auto shows = [icon](const char* resource) {
            return icon->icon().pixmap(16).toImage() ==
                   QIcon(QString::fromLatin1(resource)).pixmap(16).toImage();
        };
        QVERIFY(shows(":/favicon.ico"));
        // The switch to the second icon happens only after the requests to the closed port fail.
        QVERIFY(TestEnv::waitFor([&] { return shows(":/favicon2.png"); }));

        // Any answer from the cloud, even an error page, means it is back.
        TestEnv::pointEndpointsAt(recorder->baseUrl());
        // A 404 still counts as an answer, so the icon has to return to the normal one.
        recorder->setResponse({404, "text/plain", "no such page"});
        app.analytics()->requestAnalyticsView();
        QVERIFY(TestEnv::waitFor([&] { return shows(":/favicon.ico"); }));
        // Resets the recorder's response so the test functions that follow get the default answer
        // again.
        recorder->setResponse({});
    }

    void trayMenuKeepsTheDesktopLook()
    {
        AppComposition app;
        QMenu* menu = app.tray()->systemTrayMenu();
        menu->adjustSize();
        // Grabbed before the editor exists, for a pixel-exact comparison after the editor's style
        // sheet has been loaded.
        const QImage before = menu->grab().toImage();
        // The editor's dark style sheet arrives with its form.
        QPixmap picture(300, 200);
        picture.fill(Qt::blue);
        app.editor()->showCapture(picture);
        QVERIFY(QTest::qWaitForWindowExposed(app.editor()));
        // With no parent widget, the menu cannot inherit the editor's style sheet, which is why
        // the later grab must equal the first.
        QVERIFY(!menu->parentWidget());
        menu->adjustSize();
        QCOMPARE(menu->grab().toImage(), before);
        app.editor()->close();
    }

    void closingTheEditorKeepsTheTray()
    {
        AppComposition app;
        Screenshot& window = *app.editor();
        QPixmap picture(300, 200);
        picture.fill(Qt::blue);
        window.showCapture(picture);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        QVERIFY(!window.isVisible());
        QVERIFY(app.tray()->systemTrayIcon()->isVisible());
        // Closing clears the document's image and its undo history, not only the window.
        QVERIFY(window.document()->isEmpty());
        QVERIFY(window.document()->history.isEmpty());
        // The process is still running: the event loop keeps going.
        bool ran = false;
        // A zero-time timer fires only if the event loop is still running after the editor window
        // has closed.
        QTimer::singleShot(0, [&] { ran = true; });
        QTRY_VERIFY(ran);
    }

    void languageSwitchRetranslatesTheTrayMenu()
    {
        AppComposition app;
        QMenu* menu = app.tray()->systemTrayMenu();
        recorder->clear();
        AppSettings::setValue(Keys::languageFile, "Deutsch.de.qm");
        AppSettings::setValue(Keys::language, "de");
        app.language()->changeLang();
        // QTRY_COMPARE, because the menu may be retranslated after changeLang returns.
        QTRY_COMPARE(menu->actions().at(0)->text(), QString("Be&reich aufnehmen"));
        QCOMPARE(menu->actions().last()->text(), QString("&Beenden"));
        // The switch is reported with the stored language code.
        QVERIFY(TestEnv::waitFor([&] {
            for (const auto& r : recorder->requests())
                if (r.body.endsWith("&t=event&ec=Languages&ea=changeLang&el=de"))
                    return true;
            return false;
        }));

        // Only the file setting changes here; the menu's English text shows that the file decides
        // the translation loaded.
        AppSettings::setValue(Keys::languageFile, "English.en.qm");
        app.language()->changeLang();
        QTRY_COMPARE(menu->actions().at(0)->text(), QString("&Capture Region"));
    }

    // One row per redo shortcut; both must perform the same redo.
    void redoAnswersBothShortcuts_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Ctrl+U") << QKeySequence(Qt::CTRL | Qt::Key_U);
        QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    }
    void redoAnswersBothShortcuts()
    {
        QFETCH(QKeySequence, keys);
        Screenshot window;
        EditorDocument* doc = window.document();
        QPixmap picture(300, 200);
        picture.fill(Qt::white);
        doc->screenImage = picture;
        doc->enterImage();
        DrawObject line;
        line.kind = line.KindLine;
        doc->objects.append(line);
        // Records the state that has the line in it, so that undo has a step to return from.
        doc->pushHistory();
        window.show();
        window.activateWindow();
        // The key presses go to the active window, so the editor must be active before they are
        // sent.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        doc->undo();
        // Undo leaves one object and redo brings back two; these counts tell whether the key press
        // reached redo.
        QCOMPARE(doc->objects.size(), 1);
        QTest::keySequence(&window, keys);
        QTRY_COMPARE(doc->objects.size(), 2);
        // After the only redo step there is nothing left to redo.
        QVERIFY(!doc->canRedo());
    }

private:
    // Builds the exact body of a hit. For the params "ec=CaptureAction&ea=CaptureRegion", the body
    // ends "&an=Zorvane&av=203&t=event&ec=CaptureAction&ea=CaptureRegion".
    static QByteArray expectedHit(const QString& uuid, const QString& params)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The same text goes into both dp and cd. It is joined here with no percent-encoding, so
        // the sent body has to match these bytes after toUtf8.
        const QString place = "Zorvane Desktop on " + QSysInfo::prettyProductName() + " (" +
                              QSysInfo::currentCpuArchitecture() + ")";
        // sr is the primary screen's width x height, and ul is the system locale's name, so the
        // expected body follows the display the test runs on.
        QString s = "v=1&t=screenview&tid=UA-20260101-1&cid=" + uuid + "&dp=" + place +
                    "&cd=" + place + "&ul=" + QLocale::system().name() +
                    "&sr=" + QString::number(screen.width()) + "x" +
                    QString::number(screen.height()) + "&an=Zorvane&av=203";
        // An empty params string gives the start-up form, with no event part.
        if (!params.isEmpty())
            s += "&t=event&" + params;
        return s.toUtf8();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
