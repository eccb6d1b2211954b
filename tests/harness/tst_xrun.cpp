// SPDX-License-Identifier: GPL-3.0-or-later
// The test launcher refuses to run a test without the window manager or the
// tray host it asked for: it stops with a message and a failing status.
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestXrun : public QObject {
    Q_OBJECT
private slots:
    // Each row puts a fake helper, named like the real program, first on PATH so xrun starts it
    // instead. The fake either exits at once after logging "broken", or sleeps far past the
    // allowed wait.
    void helperMissingStopsTheRun_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("fake");   // the helper that misbehaves
        QTest::addColumn<QString>("script"); // what it does instead
        QTest::addColumn<QString>("wait");   // seconds; the real openbox needs a moment
        QTest::addColumn<QString>("message");
        QTest::newRow("window manager ends") << "--wm"
                                             << "openbox"
                                             << "echo broken >&2; exit 1"
                                             << "1"
                                             << "the window manager (openbox) ended";
        QTest::newRow("window manager never ready")
            << "--wm"
            << "openbox"
            << "exec sleep 30"
            << "1"
            << "the window manager (openbox) was not up within 1 s";
        // The expected message repeats the row's wait value, so the two columns must agree.
        QTest::newRow("tray host ends") << "--tray"
                                        << "trayer"
                                        << "echo broken >&2; exit 1"
                                        << "5"
                                        << "the tray host (trayer) ended";
        QTest::newRow("tray host never ready") << "--tray"
                                               << "trayer"
                                               << "exec sleep 30"
                                               << "5"
                                               << "the tray host (trayer) was not up within 5 s";
    }
    void helperMissingStopsTheRun()
    {
        QFETCH(QString, option);
        QFETCH(QString, fake);
        QFETCH(QString, script);
        QFETCH(QString, wait);
        QFETCH(QString, message);
        QTemporaryDir bin;
        const QString program = bin.filePath(fake);
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A shell script made of the row's line. The owner-execute permission set below lets the
        // PATH lookup run it.
        f.write("#!/bin/sh\n" + script.toUtf8() + "\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString ran = bin.filePath("ran");

        QProcess xrun;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Prepending, not appending, puts the fake ahead of the real helper in the lookup.
        env.insert("PATH", bin.path() + ":" + env.value("PATH"));
        env.insert("ZORVANE_XRUN_WAIT", wait);
        xrun.setProcessEnvironment(env);
        // The test command only touches a file. Its absence afterwards proves that xrun stopped
        // before running the test.
        xrun.start(TestEnv::sourceDir() + "/tests/harness/xrun", {option, "--", "touch", ran});
        // The "never ready" fake sleeps 30 s, longer than this 20 s limit. xrun must therefore
        // give up after its 1 or 5 s wait on its own, or this check fails.
        QVERIFY(xrun.waitForFinished(20000));
        const QString err = QString::fromUtf8(xrun.readAllStandardError());
        QVERIFY2(xrun.exitCode() != 0, qPrintable(err));
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY2(err.contains("the test was not run"), qPrintable(err));
        QVERIFY(!QFile::exists(ran));
        // Only the "echo" rows write "broken" to stderr. The helper's own log must reach xrun's
        // error output exactly when the helper wrote one.
        QVERIFY2(err.contains("broken") == script.startsWith("echo"), qPrintable(err)); // its log
    }

    // No fakes here: the real helpers from PATH must come up, and the command must run with exit
    // status 0. The 30 s limit covers starting them.
    void helpersUpRunTheTest()
    {
        QTemporaryDir dir;
        const QString ran = dir.filePath("ran");
        QProcess xrun;
        xrun.start(TestEnv::sourceDir() + "/tests/harness/xrun", {"--tray", "--", "touch", ran});
        QVERIFY(xrun.waitForFinished(30000));
        QCOMPARE(xrun.exitCode(), 0);
        QVERIFY(QFile::exists(ran));
    }
};

// No GUI application is needed, since the test only launches and inspects processes.
QTEST_GUILESS_MAIN(TestXrun)
#include "tst_xrun.moc"
