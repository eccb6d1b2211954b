// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher on its own: a copy of the "zorvane" program in a folder
// without zorvane-app.so can only do what it does itself. With the program
// in the tray it hands "capture" jobs and "--capture-region" over the
// instance's socket; without an instance it says it cannot load the
// application; an instance that hangs up without an answer is an error; and
// a job it cannot pass on as it is (a folder whose name is not UTF-8) is
// left to the application.
#include "desktoppattern.h"
#include "e2escenario.h"
#include "testenv.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class Launcher : public E2eScenario {
    Q_OBJECT

    QTemporaryDir alone;

    QString launcher() const { return alone.filePath(QStringLiteral("zorvane")); }

    // Runs the lone launcher while this process goes on answering events
    // (it may be the peer the launcher talks to).
    Result run(const QStringList& args, const QString& program = QString())
    {
        Result r;
        QProcess p;
        p.setWorkingDirectory(alone.path());
        p.start(program.isEmpty() ? launcher() : program, args);
        if (!p.waitForStarted(10000))
            return r;
        TestEnv::waitFor([&] { return p.state() == QProcess::NotRunning; }, 60000);
        if (p.state() != QProcess::NotRunning) {
            TestEnv::stopProcess(p);
            return r;
        }
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        if (p.exitStatus() == QProcess::NormalExit)
            r.status = p.exitCode();
        return r;
    }

    bool quitTheInstance()
    {
        return s->chooseFromTrayMenu({QStringLiteral("q")}) && s->waitForAppExit(15000);
    }

    static QString socketPath()
    {
        return qEnvironmentVariable("XDG_RUNTIME_DIR") +
               QStringLiteral("/zorvane-%1.socket").arg(getuid());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(alone.isValid());
        QVERIFY(QFile::copy(TestEnv::binDir() + QStringLiteral("/zorvane"), launcher()));
        QVERIFY(!QFileInfo::exists(alone.filePath(QStringLiteral("zorvane-app.so"))));
    }

    void handsOverToTheInstance()
    {
        DesktopPattern::showOnRoot(DesktopPattern::make(QSize(1920, 1080)));
        const Result raw = run({"capture", "full", "--raw", "--no-pointer"});
        QCOMPARE(raw.status, 0);
        QVERIFY2(raw.err.isEmpty(), raw.err.constData());
        const QImage picture = QImage::fromData(raw.out, "PNG");
        QCOMPARE(picture.size(), QSize(1920, 1080));
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
                 s->grabDisplay().convertToFormat(QImage::Format_RGB32));

        const Result region = run({"--capture-region"});
        QCOMPARE(region.status, 0);
        QVERIFY(!s->waitForWindow(QStringLiteral("SelectRegion")).isNull());
        s->key(QStringLiteral("Escape"));
        QVERIFY(s->waitForWindowGone(QStringLiteral("SelectRegion")));
    }

    void withoutAnInstanceSaysSo_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("capture job") << QStringList{"capture", "full", "--raw"};
        QTest::newRow("region overlay") << QStringList{"--capture-region"};
    }

    void withoutAnInstanceSaysSo()
    {
        QFETCH(QStringList, args);
        QVERIFY(quitTheInstance());
        const Result r = run(args);
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("zorvane: cannot load " + QFile::encodeName(alone.path()) +
                                  "/zorvane-app.so"),
                 r.err.constData());
    }

    void anInstanceThatHangsUpIsAnError()
    {
        QVERIFY(quitTheInstance());
        QFile::remove(socketPath());
        QLocalServer peer;
        QVERIFY2(peer.listen(socketPath()), qPrintable(peer.errorString()));
        QByteArray asked;
        connect(&peer, &QLocalServer::newConnection, &peer, [&] {
            QLocalSocket* job = peer.nextPendingConnection();
            connect(job, &QLocalSocket::readyRead, job, [&asked, job] {
                asked += job->readAll();
                if (asked.endsWith('\n'))
                    job->disconnectFromServer();
            });
        });
        const Result r = run({"capture", "full", "--raw"});
        QVERIFY2(asked.startsWith("capture-in [") && asked.contains("\"full\",\"--raw\"]"),
                 asked.constData());
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err, QByteArray("zorvane: the running Zorvane gave no answer\n"));
    }

    void aFolderThatIsNotUtf8GoesToTheApplication()
    {
        // Qt's file names cannot hold the byte: the shell makes the folder
        // and starts the launcher in it, with the instance in the tray.
        const QString script = QStringLiteral(
            "d=$(printf 'x\\377') && mkdir \"$d\" && cd \"$d\" && exec \"$0\" capture full --raw");
        const Result r = run({QStringLiteral("-c"), script, launcher()}, QStringLiteral("sh"));
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("zorvane: cannot load "), r.err.constData());
    }
};

QTEST_MAIN(Launcher)
#include "tst_e2e_launcher.moc"
