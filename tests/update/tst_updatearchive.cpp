// SPDX-License-Identifier: GPL-3.0-or-later
// Unpacking an update: only into a private folder made for it, never
// anywhere else; unsafe archives are refused before a single file is written.
#include "update/handover.h"
#include "update/updatearchive.h"
#include "updatefixture.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using UpdateFixture::Entry;

// These declarations let addColumn and QFETCH carry entry lists and results between data rows.
Q_DECLARE_METATYPE(QList<Entry>)
Q_DECLARE_METATYPE(UpdateArchive::Result)

class TestUpdateArchive : public QObject {
    Q_OBJECT
private slots:
    // Two calls must give distinct folders directly under the temp location. lstat does not follow
    // a link, so each must be a real directory with mode 0700.
    void privateFolder()
    {
        const QString a = UpdateArchive::makePrivateFolder();
        const QString b = UpdateArchive::makePrivateFolder();
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QVERIFY(a != b);
        QCOMPARE(QFileInfo(a).path(),
                 QStandardPaths::writableLocation(QStandardPaths::TempLocation));
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(a).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        // The 07777 mask also keeps the setuid, setgid and sticky bits, so any extra bit fails the
        // comparison.
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QVERIFY(QDir(a).removeRecursively() && QDir(b).removeRecursively());
    }

    // Each row gives the archive's entries, the expected result, and the entry name extract must
    // report as refused, which is empty when none is refused.
    void extract_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<UpdateArchive::Result>("result");
        QTest::addColumn<QString>("refused");
        const Entry program{"zorvane", "#!/bin/sh\n", false, false};
        const Entry language{"languages/English.en.qm", "qm", false, false};
        const Entry library{"zorvane-app.so", "library", false, false};
        // An explicit directory entry such as "languages/" must be accepted in a release.
        QTest::newRow("release") << QList<Entry>{program,
                                                 library,
                                                 language,
                                                 {"languages/", {}, false, false}}
                                 << UpdateArchive::Extracted << QString();
        // A missing library makes the archive Incomplete, and the result names the library.
        QTest::newRow("no application library")
            << QList<Entry>{program, language} << UpdateArchive::Incomplete
            << QString("zorvane-app.so");
        // A folder named like the library counts as missing too.
        QTest::newRow("application library is a folder")
            << QList<Entry>{program, {"zorvane-app.so/", {}, false, false}}
            << UpdateArchive::Incomplete << QString("zorvane-app.so");
        QTest::newRow("parent folder")
            << QList<Entry>{program, language, {"../evil", "x", false, false}}
            << UpdateArchive::Unsafe << "../evil";
        QTest::newRow("parent folder inside a path")
            << QList<Entry>{program, {"languages/../../evil", "x", false, false}}
            << UpdateArchive::Unsafe << "languages/../../evil";
        QTest::newRow("absolute path") << QList<Entry>{program, {"/tmp/evil", "x", false, false}}
                                       << UpdateArchive::Unsafe << "/tmp/evil";
        // The link comes before a valid program entry, so the refusal must happen before anything
        // is written.
        QTest::newRow("symbolic link") << QList<Entry>{{"languages", "/etc", false, true}, program}
                                       << UpdateArchive::Unsafe << "languages";
        QTest::newRow("program is a link") << QList<Entry>{{"zorvane", "/bin/sh", false, true}}
                                           << UpdateArchive::Unsafe << "zorvane";
        // A program found only in a subfolder gives NoExecutable and no refused name.
        QTest::newRow("no program at the top")
            << QList<Entry>{{"bin/zorvane", "x", true, false}, language}
            << UpdateArchive::NoExecutable << QString();
    }
    void extract()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(UpdateArchive::Result, result);
        QFETCH(QString, refused);

        // The zip and work/extract both live in tmp, so the whole tree can be checked for stray
        // writes.
        QTemporaryDir tmp;
        const QString zip = tmp.filePath("update.zip");
        QVERIFY(UpdateFixture::writeZip(zip, entries));
        const QString folder = tmp.filePath("work/extract");
        QVERIFY(QDir().mkpath(folder));
        // This snapshot includes the zip itself, so the later checks compare against everything
        // that existed before extracting.
        const auto before = UpdateFixture::tree(tmp.path());

        QString entry;
        QCOMPARE(UpdateArchive::extract(zip, folder, &entry), result);
        QCOMPARE(entry, refused);
        // For Unsafe, the tree must equal the snapshot exactly: no folder, file or marker may
        // appear.
        if (result == UpdateArchive::Unsafe) {
            // Judged before anything is written: nothing anywhere.
            QCOMPARE(UpdateFixture::tree(tmp.path()), before);
            return;
        }
        // Whatever happened, nothing lies outside the folder.
        for (const QString& path : UpdateFixture::tree(tmp.path()).keys())
            QVERIFY2(path.startsWith(folder) || before.contains(path), qPrintable(path));
        // Only a full extraction has its contents, modes and marker checked.
        if (result != UpdateArchive::Extracted)
            return;
        QCOMPARE(UpdateFixture::readFile(folder + "/zorvane"), QByteArray("#!/bin/sh\n"));
        // The expected mode is 0755: the owner can read, write and execute, while group and others
        // can read and execute.
        QCOMPARE(QFileInfo(folder + "/zorvane").permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                     QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                     QFile::ReadOther | QFile::ExeOther);
        QCOMPARE(UpdateFixture::readFile(folder + "/languages/English.en.qm"), QByteArray("qm"));
        // A successful extraction leaves Handover's marker file in the folder.
        QVERIFY(QFileInfo(folder + "/" + Handover::extractionMarker).isFile());
    }

    // Neither byte string is a zip, so each must be reported as Unreadable.
    void unreadableArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a zip") << QByteArray("<html>Not Found</html>");
        QTest::newRow("empty file") << QByteArray();
    }
    void unreadableArchives()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir tmp;
        QVERIFY(UpdateFixture::writeFile(tmp.filePath("update.zip"), bytes));
        QVERIFY(QDir().mkpath(tmp.filePath("extract")));
        // Called without the entry pointer, which is therefore optional.
        QCOMPARE(UpdateArchive::extract(tmp.filePath("update.zip"), tmp.filePath("extract")),
                 UpdateArchive::Unreadable);
        // A failed read must leave the target folder empty.
        QVERIFY(QDir(tmp.filePath("extract")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUpdateArchive)
#include "tst_updatearchive.moc"
