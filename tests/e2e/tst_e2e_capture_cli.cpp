// SPDX-License-Identifier: GPL-3.0-or-later
// "zorvane capture ..." run from a shell while the program sits in the
// tray, and without it: what it prints, what it saves, its exit status,
// the delay seen through a window that changes colour, and the hand-over
// of the job to the running copy.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "targetwindow.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
    qint64 ms = 0;
};

} // namespace

class CaptureCli : public E2eScenario {
    Q_OBJECT

    qint64 running = 0;

    // The command has handed its job to the instance and waits on the
    // socket for the answer.
    static bool waitsOnItsJob(qint64 pid)
    {
        QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
        return wchan.open(QIODevice::ReadOnly) && wchan.readAll() == "unix_stream_read_generic";
    }

    // Runs the command; meanwhile `during` acts as the user (once the
    // overlay shows, when waitForOverlay) while this process keeps
    // answering its own windows.
    Result capture(const QStringList& args, const std::function<void()>& during = {},
                   bool waitForOverlay = false, const QString& folder = QString())
    {
        Result r;
        QProcess p;
        QElapsedTimer clock;
        clock.start();
        // Relative paths are the shell's: the command runs in the home folder.
        p.setWorkingDirectory(folder.isEmpty() ? QDir::homePath() : folder);
        p.start(TestEnv::binDir() + QStringLiteral("/zorvane"),
                QStringList{QStringLiteral("capture")} + args);
        if (!p.waitForStarted(10000))
            return r;
        running = p.processId();
        if (waitForOverlay) {
            const AppWindow overlay = s->waitForWindow(QStringLiteral("SelectRegion"));
            if (overlay.isNull() || !s->waitForActive(overlay))
                return r;
        }
        if (during)
            during();
        TestEnv::waitFor([&] { return p.state() == QProcess::NotRunning; }, 60000);
        r.ms = clock.elapsed();
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        if (p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit)
            r.status = p.exitCode();
        else
            p.kill(), p.waitForFinished();
        return r;
    }

    void showPattern()
    {
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        s->moveMouse(QPoint(1000, 700));
    }

private slots:
    void rawIsTheRootWindowsPixels()
    {
        showPattern();
        const Result r = capture({"full", "--raw", "--no-pointer"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.err.isEmpty());
        QVERIFY(r.out.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage picture = rgb(QImage::fromData(r.out, "PNG"));
        const QImage root = s->grabDisplay();
        QCOMPARE(picture.size(), root.size());
        QCOMPARE(
            QByteArray(reinterpret_cast<const char*>(picture.constBits()),
                       int(picture.sizeInBytes())),
            QByteArray(reinterpret_cast<const char*>(root.constBits()), int(root.sizeInBytes())));

        // With the pointer, its cursor is drawn where it stands.
        const Result with = capture({"full", "--raw", "--pointer"});
        QCOMPARE(with.status, 0);
        const QRect around(1000 - 20, 700 - 20, 40, 40);
        QVERIFY(rgb(QImage::fromData(with.out, "PNG")).copy(around) != root.copy(around));
    }

    void exitStatusesAndErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("no mode") << QStringList{} << QByteArray("capture needs a mode");
        QTest::newRow("unknown mode")
            << QStringList{"screen"} << QByteArray("capture needs a mode");
        QTest::newRow("bad delay")
            << QStringList{"full", "--delay", "soon"} << QByteArray("--delay needs milliseconds");
        QTest::newRow("both pointers")
            << QStringList{"full", "--pointer", "--no-pointer"} << QByteArray("exclude each other");
        QTest::newRow("unknown option")
            << QStringList{"full", "--fast"} << QByteArray("unknown option: --fast");
        QTest::newRow("unwritable path") << QStringList{"full", "--path", "/proc/zorvane/shot.png"}
                                         << QByteArray("cannot write");
        QTest::newRow("password alone")
            << QStringList{"full", "--raw", "--password", "pw"} << QByteArray("goes with --upload");
        QTest::newRow("password without one")
            << QStringList{"full", "--upload", "--password"} << QByteArray("--password needs");
    }

    void exitStatusesAndErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, error);
        const Result r = capture(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("zorvane: ") && r.err.contains(error), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
    }

    void escapeIsStatusOne()
    {
        const Result r = capture(
            {"region", "--raw"}, [&] { s->key(QStringLiteral("Escape")); }, true);
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.isEmpty());
    }

    void regionToAFileThenTheLastRegion()
    {
        showPattern();
        const QString path = QDir::homePath() + QStringLiteral("/shots/region.png");
        QVERIFY(QDir().mkpath(QDir::homePath() + QStringLiteral("/shots")));
        const QRect region(300, 200, 250, 120);
        const Result r = capture(
            {"region", "--no-pointer", "--path", "shots/region.png"},
            [&] { s->drag(region.topLeft(), region.bottomRight()); }, true);
        QCOMPARE(r.status, 0);
        QCOMPARE(rgb(QImage(path)), DesktopPattern::part(region));

        // The next time the same rectangle is taken at once, from what the
        // desktop shows now.
        const QImage now = DesktopPattern::make(QSize(1920, 1080)).mirrored(true, false);
        DesktopPattern::showOnRoot(now);
        const Result last = capture({"last", "--raw", "--no-pointer"});
        QCOMPARE(last.status, 0);
        QCOMPARE(rgb(QImage::fromData(last.out, "PNG")), rgb(now.copy(region)));
    }

    void windowAndActiveWindow()
    {
        TargetWindow target(QStringLiteral("Target"), QRect(500, 300, 360, 240));
        target.show();
        QVERIFY(TestEnv::waitFor([&] { return !target.frameOnScreen().isEmpty(); }, 10000));
        const QRect client = target.clientOnScreen();
        const QRect frame = target.frameOnScreen();
        QVERIFY(TestEnv::waitFor(
            [&] { return s->grabDisplay().copy(client) == rgb(target.pattern()); }));
        target.requestActivate();
        QVERIFY(TestEnv::waitFor([&] { return s->activeWindow() == quint32(target.winId()); }));
        s->moveMouse(QPoint(1700, 900));
        const QImage framed = s->grabDisplay().copy(frame);

        const Result active = capture({"active", "--raw"});
        QCOMPARE(active.status, 0);
        QCOMPARE(rgb(QImage::fromData(active.out, "PNG")), framed);

        // The overlay takes the focus from the window: its frame is drawn
        // inactive in that grab.
        const Result window = capture(
            {"window", "--raw", "--no-pointer"}, [&] { s->click(client.center()); }, true);
        QCOMPARE(window.status, 0);
        const QImage picked = rgb(QImage::fromData(window.out, "PNG"));
        QCOMPARE(picked.size(), frame.size());
        QCOMPARE(picked.copy(client.translated(-frame.topLeft())), rgb(target.pattern()));
    }

    void clipboardHoldsThePicture()
    {
        showPattern();
        const QImage expected = s->grabDisplay();
        const Result r = capture({"full", "--clipboard", "--no-pointer"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.isEmpty());
        QImage copied;
        QVERIFY(TestEnv::waitFor([&] {
            copied = QImage::fromData(s->clipboardData(QStringLiteral("image/png")), "PNG");
            return !copied.isNull();
        }));
        QCOMPARE(rgb(copied), expected);
    }

    void delayWaitsForTheChange()
    {
        TargetWindow target(QStringLiteral("Changing"), QRect(200, 200, 300, 200));
        target.setColour(Qt::red);
        target.show();
        QVERIFY(TestEnv::waitFor([&] { return !target.frameOnScreen().isEmpty(); }, 10000));
        const QPoint inside = target.clientOnScreen().center();
        QVERIFY(
            TestEnv::waitFor([&] { return s->grabDisplay().pixel(inside) == qRgb(255, 0, 0); }));
        s->moveMouse(QPoint(1800, 1000));

        // Green 700 ms after the start, the capture 1500 ms after it.
        QTimer::singleShot(700, &target, [&] { target.setColour(Qt::green); });
        const Result r = capture({"full", "--delay", "1500", "--raw"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.ms >= 1500);
        QCOMPARE(rgb(QImage::fromData(r.out, "PNG")).pixel(inside), qRgb(0, 255, 0));
    }

    void aTrayClickCancelsTheDelay()
    {
        const Result r = capture({"full", "--delay", "20000", "--raw"}, [&] {
            // The countdown has begun once the command waits on its job.
            QVERIFY(TestEnv::waitFor([&] { return waitsOnItsJob(running); }, 10000));
            s->clickTray();
        });
        QCOMPARE(r.status, 1);
        QVERIFY(r.ms < 20000);
        QVERIFY(r.out.isEmpty());
    }

    void uploadPrintsTheLink()
    {
        showPattern();
        // The desktop with the tray host, before the upload box shows.
        const QImage expected = s->grabDisplay();
        const Result r = capture({"full", "--upload", "--no-pointer"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.endsWith('\n'));
        QCOMPARE(r.out.count('\n'), 1);
        const QUrl link(QString::fromUtf8(r.out.trimmed()));
        QVERIFY2(link.toString().startsWith(s->serverUrl().toString()), r.out.constData());
        int status = 0;
        const QByteArray png = s->fetch(link, &status);
        QCOMPARE(status, 200);
        const QImage uploaded = rgb(QImage::fromData(png, "PNG"));
        QCOMPARE(uploaded.size(), expected.size());
        QCOMPARE(uploaded, expected);
    }

    // With a password asked for each upload, a command is never asked: it
    // is refused at once without its own --password, and its password
    // guards the link.
    void uploadTakesItsPasswordFromTheCommand()
    {
        s->writeSettings({{QStringLiteral("upload_ask_password"), true}});
        showPattern();
        // The server's log is kept from the scenario's earlier uploads.
        const auto uploads = [this] {
            int n = 0;
            for (const QJsonObject& request : s->requestLog())
                n += request.value(QStringLiteral("path")).toString() == "/api/upload.php";
            return n;
        };
        const int uploadsBefore = uploads();
        const Result refused = capture({"full", "--upload", "--no-pointer"});
        QCOMPARE(refused.status, 2);
        QVERIFY(refused.out.isEmpty());
        QVERIFY2(refused.err.contains("--password"), refused.err.constData());
        QVERIFY(s->waitForOnlyTheTray());
        QCOMPARE(uploads(), uploadsBefore);

        const Result r = capture({"full", "--upload", "--no-pointer", "--password", "two words"});
        QCOMPARE(r.status, 0);
        const QUrl link(QString::fromUtf8(r.out.trimmed()));
        QVERIFY2(link.toString().startsWith(s->serverUrl().toString()), r.out.constData());
        int status = 0;
        s->fetch(link, &status);
        QCOMPARE(status, 401);
        QNetworkAccessManager manager;
        QNetworkRequest request(link);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
        std::unique_ptr<QNetworkReply> opened(manager.post(request, "password=two+words"));
        QVERIFY(TestEnv::waitFor([&] { return opened->isFinished(); }, 30000));
        QCOMPARE(opened->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(opened->readAll().startsWith("\x89PNG\r\n\x1a\n"));
    }

    // --save follows the Saving settings and prints the path; without an
    // output option the picture goes where "after_capture" says, here to
    // the folder alone, with no editor.
    void saveFollowsTheSavingSettings()
    {
        const QString folder = QDir::homePath() + QStringLiteral("/shots");
        s->writeSettings({{QStringLiteral("save_folder"), folder},
                          {QStringLiteral("file_name_pattern"), QStringLiteral("cli-{w}-{n}")}});
        showPattern();
        const QImage expected = s->grabDisplay();
        const QString first = folder + QStringLiteral("/cli-%1-1.png").arg(expected.width());
        Result r = capture({"full", "--save", "--no-pointer"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, first.toUtf8() + '\n');
        QCOMPARE(rgb(QImage(first)), expected);

        s->writeSettings({{QStringLiteral("save_folder"), folder},
                          {QStringLiteral("file_name_pattern"), QStringLiteral("cli-{w}-{n}")},
                          {QStringLiteral("after_capture"), QStringLiteral("save")},
                          {QStringLiteral("image_format"), QStringLiteral("jpeg")}});
        r = capture({"full", "--no-pointer"});
        QCOMPARE(r.status, 0);
        const QString jpeg = folder + QStringLiteral("/cli-%1-1.jpg").arg(expected.width());
        QVERIFY(TestEnv::waitFor([&] { return QFileInfo::exists(jpeg); }, 30000));
        QFile file(jpeg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(3) == QByteArray("\xff\xd8\xff"));
        QCOMPARE(QImage(jpeg).size(), expected.size());
        // No editor (the tray's notice of the saved file may show).
        QTest::qWait(1000);
        for (const AppWindow& w : s->visibleWindows())
            QVERIFY2(w.name != QLatin1String("Zorvane"), qPrintable(w.name));
    }

    void theRunningCopyTakesTheJob()
    {
        // The editor opens in the program already running (its process),
        // and the command ends at once.
        const Result r = capture({"full", "--edit"});
        QCOMPARE(r.status, 0);
        const AppWindow editor = s->waitForWindow(QStringLiteral("Zorvane"));
        QVERIFY(!editor.isNull());
        const QString owner =
            E2eSession::run(QStringLiteral("xdotool"),
                            {QStringLiteral("getwindowpid"), QString::number(editor.id)});
        QCOMPARE(owner.trimmed().toLongLong(), s->app().processId());
    }

    void relativePathInAFolderWithAnOddName()
    {
        // The running copy reads the path as the shell's folder would, whatever
        // characters the folder's name holds.
        showPattern();
        const QString folder = QDir::homePath() + QString::fromUtf8("/\xc3\x9c"
                                                                    "ber \"quoted\" back\\slash");
        QVERIFY(QDir().mkpath(folder));
        const Result r = capture({"full", "--no-pointer", "--path", "shot.png"}, {}, false, folder);
        QCOMPARE(r.status, 0);
        QCOMPARE(rgb(QImage(folder + "/shot.png")), s->grabDisplay());
    }

    void withoutARunningCopyItCapturesAlone()
    {
        QVERIFY(s->chooseFromTrayMenu({QStringLiteral("q")}));
        QVERIFY(s->waitForAppExit(15000));
        showPattern();
        const Result r = capture({"full", "--raw", "--no-pointer"});
        QCOMPARE(r.status, 0);
        QCOMPARE(rgb(QImage::fromData(r.out, "PNG")), s->grabDisplay());
        // Nothing stays behind.
        QVERIFY(s->visibleWindows().isEmpty());
    }
};

QTEST_MAIN(CaptureCli)
#include "tst_e2e_capture_cli.moc"
