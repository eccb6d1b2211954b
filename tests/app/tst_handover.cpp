// SPDX-License-Identifier: GPL-3.0-or-later
// The update hand-over end to end: the real executable, started from an
// extraction folder, copies itself over an installation, restarts the
// installed program with the result and removes only its own extraction
// folder.
#include "handover.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestHandover : public QObject {
    Q_OBJECT
private slots:
    void handover_data()
    {
        QTest::addColumn<bool>("marker");
        QTest::addColumn<bool>("breakCopy");
        QTest::addColumn<QString>("restartArg");
        QTest::newRow("extraction folder") << true << false << "update_completed";
        QTest::newRow("any other folder is kept") << false << false << "update_completed";
        QTest::newRow("failed copy") << true << true << "update_failed";
    }
    void handover()
    {
        QFETCH(bool, marker);
        QFETCH(bool, breakCopy);
        QFETCH(QString, restartArg);

        QTemporaryDir tmp;
        const QString source = tmp.filePath("extract"), target = tmp.filePath("install");
        const QString record = tmp.filePath("restarted.txt");
        QVERIFY(QDir().mkpath(source + "/languages"));
        QVERIFY(QDir().mkpath(target));
        // The real program does the hand-over; the "installed program" it
        // restarts is a script that records its arguments.
        QVERIFY(QFile::copy(TestEnv::binDir() + "/zorvane", source + "/zorvane-real"));
        write(source + "/zorvane", "#!/bin/sh\necho \"$@\" > '" + record.toUtf8() + "'\n");
        QFile::setPermissions(source + "/zorvane",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(source + "/languages/English.en.qm", "new");
        write(target + "/old-only.txt", "keep");
        if (marker)
            write(source + "/" + Handover::extractionMarker, "");
        if (breakCopy)
            write(target + "/languages", "a file where a folder must go");

        QProcess p;
        p.start(source + "/zorvane-real", {"update", target});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);

        QVERIFY(TestEnv::waitFor([&] { return QFileInfo::exists(record); }, 5000));
        QTRY_COMPARE(readAll(record).trimmed(), restartArg.toUtf8());
        QCOMPARE(readAll(target + "/old-only.txt"), QByteArray("keep"));
        if (!breakCopy)
            QCOMPARE(readAll(target + "/languages/English.en.qm"), QByteArray("new"));
        QCOMPARE(QFileInfo::exists(source), !marker);
    }

private:
    static void write(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QTEST_GUILESS_MAIN(TestHandover)
#include "tst_handover.moc"
