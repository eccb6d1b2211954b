// SPDX-License-Identifier: GPL-3.0-or-later
// The update hand-over end to end: the real executable, started from an
// extraction folder, copies itself over an installation, restarts the
// installed program with the result and removes only its own extraction
// folder.
#include "update/handover.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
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
        QVERIFY(QFile::link(TestEnv::binDir() + "/zorvane-app.so", source + "/zorvane-app.so"));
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

    // A copy that fails part way (the file size limit stands in for a full
    // disk) leaves every installed file whole.
    void failedWriteKeepsInstalledFiles()
    {
        QTemporaryDir tmp;
        const QString source = tmp.filePath("extract"), target = tmp.filePath("install");
        const QString record = tmp.filePath("restarted.txt");
        prepareSource(source, record);
        QVERIFY(QDir().mkpath(target));
        write(source + "/big.bin", QByteArray(512 * 1024, 'n'));
        write(target + "/big.bin", "installed");

        QProcess p;
        p.start("/bin/sh", {"-c", "ulimit -f 64; trap '' XFSZ; exec \"$0\" update \"$1\"",
                            source + "/zorvane-real", target});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(TestEnv::waitFor([&] { return QFileInfo::exists(record); }, 5000));
        QTRY_COMPARE(readAll(record).trimmed(), QByteArray("update_failed"));
        QCOMPARE(readAll(target + "/big.bin"), QByteArray("installed"));
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"big.bin", "zorvane"}));
    }

    // The program's own folder, a folder inside it or one holding it is
    // refused at once: status 1, a message, nothing copied or removed.
    void refusesNestedFolders_data()
    {
        QTest::addColumn<QString>("target"); // relative to the extraction folder
        QTest::newRow("its own folder") << ".";
        QTest::newRow("inside it") << "nested/install";
        QTest::newRow("holding it") << "..";
    }
    void refusesNestedFolders()
    {
        QFETCH(QString, target);
        QTemporaryDir tmp;
        const QString source = tmp.filePath("extract");
        const QString record = tmp.filePath("restarted.txt");
        prepareSource(source, record);
        write(source + "/" + Handover::extractionMarker, "");
        QVERIFY(QDir().mkpath(source + "/nested"));
        const QMap<QString, QByteArray> before = tree(tmp.path());

        QProcess p;
        p.start(source + "/zorvane-real", {"update", source + "/" + target});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QByteArray message = p.readAllStandardError();
        QVERIFY2(message.contains("refused, nothing was copied"), message.constData());
        QCOMPARE(tree(tmp.path()), before);
        QVERIFY(!QFileInfo::exists(record));
    }

private:
    // An extraction folder holding the real program (zorvane-real) and, as
    // the program it restarts, a script that records its arguments.
    static void prepareSource(const QString& source, const QString& record)
    {
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QFile::copy(TestEnv::binDir() + "/zorvane", source + "/zorvane-real"));
        QVERIFY(QFile::link(TestEnv::binDir() + "/zorvane-app.so", source + "/zorvane-app.so"));
        write(source + "/zorvane", "#!/bin/sh\necho \"$@\" > '" + record.toUtf8() + "'\n");
        QFile::setPermissions(source + "/zorvane",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Every file and folder below root with its contents.
    static QMap<QString, QByteArray> tree(const QString& root)
    {
        QMap<QString, QByteArray> entries;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            entries.insert(path, it.fileInfo().isDir() ? QByteArray("<dir>") : readAll(path));
        }
        return entries;
    }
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
