// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up decisions, file copying for updates, update links, the settings
// file and the cloud request helpers: no display needed.
#include "core/appsettings.h"
#include "api/cloudpages.h"
#include "api/endpoints.h"
#include "update/handover.h"
#include "testenv.h"
#include "update/updateresult.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <sys/stat.h>

// Qt Test class run without a display. Each private slot is a test, and a slot with a _data
// partner runs once per row named by newRow. The private helpers at the end handle file content
// and permission bits.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // The version is set once, before any test runs, so the update links can embed it: with "203",
    // the English what's-new link ends in "/en/update/203".
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("203")); }

    // These rows pin the argument rules parseStartMode is expected to keep. "update" needs exactly
    // one non-empty folder, the two result words must stand alone, and matching is case sensitive.
    // Anything else falls back to Normal with an empty target.
    void startMode_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::newRow("none") << QStringList{} << int(StartMode::Normal) << QString();
        QTest::newRow("handover") << QStringList{"update", "/opt/z"} << int(StartMode::Handover)
                                  << "/opt/z";
        QTest::newRow("handover empty dir")
            << QStringList{"update", ""} << int(StartMode::Normal) << QString();
        QTest::newRow("handover extra arg")
            << QStringList{"update", "/opt/z", "x"} << int(StartMode::Normal) << QString();
        QTest::newRow("update alone")
            << QStringList{"update"} << int(StartMode::Normal) << QString();
        QTest::newRow("completed")
            << QStringList{"update_completed"} << int(StartMode::UpdateCompleted) << QString();
        QTest::newRow("completed extra")
            << QStringList{"update_completed", "x"} << int(StartMode::Normal) << QString();
        QTest::newRow("failed") << QStringList{"update_failed"} << int(StartMode::UpdateFailed)
                                << QString();
        QTest::newRow("case matters")
            << QStringList{"Update_Failed"} << int(StartMode::Normal) << QString();
    }
    void startMode()
    {
        QFETCH(QStringList, args);
        QFETCH(int, kind);
        QFETCH(QString, target);
        const StartMode mode = parseStartMode(args);
        // kind is compared as an int because the data column stores the enum cast to int.
        QCOMPARE(int(mode.kind), kind);
        QCOMPARE(mode.target, target);
    }

    // Checks that copying overwrites files in place, walks subfolders including hidden ones, and
    // leaves alone the files only the target has.
    void copyRecursively()
    {
        QTemporaryDir tmp;
        const QString src = tmp.filePath("src"), dst = tmp.filePath("dst");
        QVERIFY(QDir().mkpath(src + "/sub/.hidden"));
        write(src + "/a.txt", "new a");
        write(src + "/sub/b.txt", "new b");
        write(src + "/sub/.hidden/c", "c");
        QVERIFY(QDir().mkpath(dst + "/sub"));
        // The old content is longer than the new, so a copy that wrote over the file without
        // truncating it would leave a tail and fail the comparison below.
        write(dst + "/a.txt", "old a, longer than the new one");
        write(dst + "/only-in-target.txt", "keep");

        QVERIFY(::copyRecursively(src, dst));
        QCOMPARE(read(dst + "/a.txt"), QByteArray("new a")); // replaced, not merged
        QCOMPARE(read(dst + "/sub/b.txt"), QByteArray("new b"));
        QCOMPARE(read(dst + "/sub/.hidden/c"), QByteArray("c"));
        QCOMPARE(read(dst + "/only-in-target.txt"), QByteArray("keep"));

        // A new target folder is created; one whose parent is missing fails.
        QVERIFY(::copyRecursively(src, tmp.filePath("fresh")));
        QCOMPARE(read(tmp.filePath("fresh/sub/b.txt")), QByteArray("new b"));
        // Expected to fail without creating the missing intermediate folders, which the next line
        // confirms.
        QVERIFY(!::copyRecursively(src, tmp.filePath("no/such/parent")));
        QVERIFY(!QFileInfo::exists(tmp.filePath("no")));
        // An empty folder copies successfully.
        QVERIFY(QDir().mkpath(tmp.filePath("empty")));
        QVERIFY(::copyRecursively(tmp.filePath("empty"), tmp.filePath("empty2")));
    }

    // Checks that a failure on one entry does not stop the others, and that the entries which
    // could not be replaced stay as they were.
    void failedCopyKeepsTheOldFile()
    {
        QTemporaryDir tmp;
        const QString src = tmp.filePath("src"), dst = tmp.filePath("dst");
        QVERIFY(QDir().mkpath(src));
        QVERIFY(QDir().mkpath(dst + "/folder"));
        // A source that cannot be read, and a folder where a file must go.
        QVERIFY(QFile::link(tmp.filePath("nowhere"), src + "/gone.txt"));
        write(dst + "/gone.txt", "installed");
        // A file in the source where the target already holds a folder, so it cannot be copied
        // over.
        write(src + "/folder", "new");
        write(src + "/fine.txt", "new");

        QVERIFY(!::copyRecursively(src, dst));
        QCOMPARE(read(dst + "/gone.txt"), QByteArray("installed"));
        QVERIFY(QFileInfo(dst + "/folder").isDir());
        // fine.txt is still copied even though the overall result is false.
        QCOMPARE(read(dst + "/fine.txt"), QByteArray("new"));
        // No temporary file is left behind.
        QCOMPARE(QDir(dst).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"fine.txt", "folder", "gone.txt"}));
    }

    // Checks that the mode bits come from the source, not from the replaced file: 0750 from the
    // flags below, while the target had 0600 before.
    void copyKeepsTheSourcePermissions()
    {
        QTemporaryDir tmp;
        const QString src = tmp.filePath("zorvane"), dst = tmp.filePath("installed");
        write(src, "#!/bin/sh\n");
        write(dst, "old");
        QVERIFY(QFile::setPermissions(src, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup));
        QVERIFY(QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(::copyRecursively(src, dst));
        QCOMPARE(read(dst), QByteArray("#!/bin/sh\n"));
        QCOMPARE(QFile::permissions(dst), QFile::permissions(src));
    }

    // Rows for Handover::refusal, which must refuse a source and target that are the same folder
    // or lie one inside the other. This holds however the path is spelled: trailing slash, "..", a
    // symbolic link, or a target not yet created. Siblings are accepted.
    void handoverRefusesNestedFolders_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same") << "inst"
                              << "inst" << true;
        QTest::newRow("same, trailing slash") << "inst"
                                              << "inst/" << true;
        QTest::newRow("same through a link") << "inst"
                                             << "link" << true;
        QTest::newRow("same through ..") << "inst"
                                         << "inst/sub/.." << true;
        QTest::newRow("target inside") << "inst"
                                       << "inst/sub" << true;
        QTest::newRow("new target inside") << "inst"
                                           << "inst/new/deeper" << true;
        QTest::newRow("target inside, through a link") << "inst"
                                                       << "link/sub" << true;
        QTest::newRow("source inside") << "inst/sub"
                                       << "inst" << true;
        QTest::newRow("source inside, through a link") << "link/sub"
                                                       << "inst" << true;
        // "inst2" begins with "inst", so the check must compare whole path components, not string
        // prefixes.
        QTest::newRow("sibling") << "inst"
                                 << "inst2" << false;
        QTest::newRow("new sibling") << "inst"
                                     << "other/new" << false;
    }
    void handoverRefusesNestedFolders()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, refused);
        QTemporaryDir tmp;
        QVERIFY(QDir().mkpath(tmp.filePath("inst/sub")));
        QVERIFY(QDir().mkpath(tmp.filePath("inst2")));
        QVERIFY(QDir().mkpath(tmp.filePath("other")));
        // link points at inst, so "link/sub" names the same folder as "inst/sub" once resolved.
        QVERIFY(QFile::link(tmp.filePath("inst"), tmp.filePath("link")));
        // An empty string means the handover is allowed; any text is the reason for refusing.
        const QString why = Handover::refusal(tmp.filePath(source), tmp.filePath(target));
        QCOMPARE(!why.isEmpty(), refused);
    }

    // The site URL ends in a slash and the language code follows it. The "RU" row expects no
    // language segment at all. The 203 in the links comes from initTestCase.
    void updateLinks_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("whatsNew");
        QTest::addColumn<QString>("download");
        QTest::newRow("en") << "en"
                            << "http://site.test/en/update/203"
                            << "http://site.test/en/download/?fail_update";
        QTest::newRow("RU") << "RU"
                            << "http://site.test/update/203"
                            << "http://site.test/download/?fail_update";
        QTest::newRow("de") << "de"
                            << "http://site.test/de/update/203"
                            << "http://site.test/de/download/?fail_update";
    }
    void updateLinks()
    {
        QFETCH(QString, language);
        QFETCH(QString, whatsNew);
        QFETCH(QString, download);
        AppSettings::setValue(Keys::siteUrl, "http://site.test/");
        AppSettings::setValue(Keys::language, language);
        // Dialogs asked while this object lives are read back through asked(); clear() empties the
        // list between the two cases.
        DialogScript dialogs;
        showUpdateResult(true);
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().at(0).title, QString("Zorvane update completed"));
        QCOMPARE(dialogs.asked().at(0).text,
                 "Update completed. <a href='" + whatsNew + "'>See what's new!</a>");
        QCOMPARE(CloudPages::downloadUrl().toString(), download);

        dialogs.clear();
        showUpdateResult(false);
        QCOMPARE(dialogs.asked().at(0).title, QString("Zorvane update error!"));
        // On failure the dialog must offer a Yes button.
        QVERIFY(dialogs.asked().at(0).buttons.testFlag(QMessageBox::Yes));
    }

    // English texts are worded through the English translation; the source
    // strings stay as they are.
    void englishWording()
    {
        // Loads the compiled English translation from the build folder; the test stops here if
        // that file was not built.
        QTranslator english;
        QVERIFY(english.load(TestEnv::binDir() + "/languages/English.en.qm"));
        QCOMPARE(english.translate("UploadProgress", "File save on Desktop/Zorvane"),
                 QString("File saved to Desktop/Zorvane"));
        QCOMPARE(english.translate("UploadProgress",
                                   "Uploading error!\nFile save on Desktop/Zorvane\n\nResponse: "),
                 QString("Uploading error!\nFile saved to Desktop/Zorvane\n\nResponse: "));
    }

    // Checks that the settings file holding the token lives under the test's XDG_CONFIG_HOME with
    // mode 0600. Loosened permissions must be tightened again on the next write without losing
    // stored values.
    void settingsFileIsOwnerOnly()
    {
        AppSettings::setValue(Keys::token, "secret-token");
        const QString path = AppSettings::open()->fileName();
        QVERIFY(path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QCOMPARE(mode(path), 0600u);
        // A file left readable by others is tightened on the next open.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        AppSettings::setValue(Keys::userId, "7");
        QCOMPARE(mode(path), 0600u);
        QCOMPARE(AppSettings::text(Keys::token), QString("secret-token"));
    }

    // Query values must be fully percent-encoded: "+" becomes %2B, "@" %40, "&" %26, "=" %3D,
    // space %20 and "#" %23, so none of them can split or end the query.
    void requestUrlsAreEncoded()
    {
        const QUrl url = Endpoints::url(QStringLiteral("http://api.test/api/"), "login.php",
                                        {{"email", "a+b@x.org"}, {"pass", "p&q=r #"}});
        QCOMPARE(
            url.toEncoded(),
            QByteArray("http://api.test/api/login.php?email=a%2Bb%40x.org&pass=p%26q%3Dr%20%23"));
    }

    // Rows for decodeReply and isSuccess. Only the string "true" counts as success; a JSON boolean
    // true does not, and text after a NUL byte is ignored. HTML, empty and truncated bodies all
    // fail and give an empty field.
    void replyDecoding_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("fileurl");
        QTest::newRow("ok") << QByteArray("{\"success\":\"true\",\"fileurl\":\"http://f/1\"}")
                            << true << "http://f/1";
        // The explicit length 26 keeps the NUL and the 7 bytes of trailing garbage after the
        // 18-byte JSON; without it, the literal would stop at the NUL.
        QTest::newRow("nul tail") << QByteArray("{\"success\":\"true\"}\0garbage", 26) << true
                                  << "";
        QTest::newRow("bool true") << QByteArray("{\"success\":true}") << false << "";
        QTest::newRow("false") << QByteArray("{\"success\":\"false\",\"error\":\"x\"}") << false
                               << "";
        QTest::newRow("html") << QByteArray("<html>oops</html>") << false << "";
        QTest::newRow("empty") << QByteArray() << false << "";
        QTest::newRow("truncated") << QByteArray("{\"success\":\"tr") << false << "";
    }
    void replyDecoding()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QString, fileurl);
        const QJsonObject reply = Endpoints::decodeReply(body);
        QCOMPARE(Endpoints::isSuccess(reply), success);
        QCOMPARE(Endpoints::field(reply, "fileurl"), fileurl);
    }

private:
    // Returns only the permission bits, for example 0600 for an owner-only file, or 0 when stat
    // fails.
    static unsigned mode(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777u : 0u;
    }
    // On failure, QVERIFY returns from this helper only, so the calling test carries on and fails
    // at a later comparison.
    static void write(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // A marker instead of an empty array, so a missing file never compares equal to an expected
    // empty content.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// Builds main around a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
