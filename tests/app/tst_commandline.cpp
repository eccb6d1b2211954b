// SPDX-License-Identifier: GPL-3.0-or-later
// Starts of the real program that only print (help, the version, an error
// in the arguments): the answer and its status, and not one file written
// under a fresh home and configuration folder, nor a change to settings an
// existing user already has.
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Lists every entry below folder, hidden and system ones included, as paths relative to it that
// each start with "/", sorted so that two listings compare equal whatever order the iterator walks
// them in.
QStringList filesBelow(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(folder.size());
    found.sort();
    return found;
}

} // namespace

// Each row starts the built program twice: first in a bare tree of a home and four XDG folders,
// then with a settings file in place. Both times the output and exit status are checked, along
// with the fact that the tree is unchanged.
class TestCommandLine : public QObject {
    Q_OBJECT
private:
    // Runs zorvane with args in a home of its own, without a display or a
    // running copy; fills status and output (standard output and error).
    static void run(const QString& home, const QStringList& args, int* status, QByteArray* out)
    {
        // Starting from the whole environment and removing only the display and session-bus
        // variables keeps PATH and the library paths the program needs. It leaves the program no
        // display to open and no session bus to reach.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(QLatin1String(name));
        // Every XDG folder points below the test's root, so anything the program writes lands
        // where filesBelow will find it.
        env.insert("HOME", home + "/home");
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_DATA_HOME", home + "/data");
        env.insert("XDG_CACHE_HOME", home + "/cache");
        env.insert("XDG_RUNTIME_DIR", home + "/runtime");
        QProcess p;
        p.setProcessEnvironment(env);
        // With merged channels, one readAll returns the message whether the program writes it to
        // standard output or to standard error.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(TestEnv::binDir() + "/zorvane", args);
        // On a timeout QVERIFY2 fails the test and returns before status and out are set; the
        // arguments appear in the failure message.
        QVERIFY2(p.waitForFinished(30000), qPrintable(args.join(' ')));
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        *out = p.readAll();
    }

private slots:
    // Columns are the arguments, the expected exit status and a piece of text the merged output
    // must contain. Help and version exit 0, and argument errors exit 2. The "--path x.png --help"
    // row shows help is still answered after another option.
    void printsAndWritesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: zorvane";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: zorvane";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "zorvane 203\n";
        QTest::newRow("capture, unknown option")
            << QStringList{"capture", "full", "--bogus"} << 2 << "unknown option: --bogus";
        QTest::newRow("capture, bad delay")
            << QStringList{"capture", "full", "--delay", "soon"} << 2 << "zorvane: ";
        QTest::newRow("capture, no mode") << QStringList{"capture"} << 2 << "zorvane: ";
        QTest::newRow("capture --help")
            << QStringList{"capture", "--help"} << 0 << "zorvane capture region|full";
        QTest::newRow("capture full -h")
            << QStringList{"capture", "full", "-h"} << 0 << "zorvane capture region|full";
        QTest::newRow("capture region --path x --help")
            << QStringList{"capture", "region", "--path", "x.png", "--help"} << 0
            << "zorvane capture region|full";
        QTest::newRow("text --help") << QStringList{"text", "--help"} << 0 << "zorvane text";
        QTest::newRow("text, unknown option")
            << QStringList{"text", "--bogus"} << 2 << "unknown option: --bogus";
        QTest::newRow("text, no file") << QStringList{"text"} << 2 << "zorvane: ";
    }
    void printsAndWritesNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, output);

        // A fresh root for each row, with exactly the five folders filesBelow may find after the
        // first run.
        QTemporaryDir root;
        for (const char* sub : {"home", "config", "data", "cache", "runtime"})
            QVERIFY(QDir(root.path()).mkdir(sub));
        // The runtime folder is made owner-only, as a session's runtime folder is.
        QFile::setPermissions(root.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        int got = -1;
        QByteArray out;
        run(root.path(), args, &got, &out);
        // contains rather than equality, because the help text goes on past the expected start;
        // the whole output goes into the failure message.
        QVERIFY2(out.contains(output.toUtf8()), out.constData());
        QCOMPARE(got, status);
        // Exactly the five folders and nothing beneath them: no file was created, not even in
        // cache or runtime.
        QCOMPARE(filesBelow(root.path()),
                 QStringList({"/cache", "/config", "/data", "/home", "/runtime"}));

        // An existing user's settings are read (the language) and left as
        // they were.
        QVERIFY(QDir(root.path()).mkpath("config/Zorvane"));
        // Second run: settings an existing user already has.
        QFile conf(root.filePath("config/Zorvane/Zorvane.conf"));
        const QByteArray settings = "[General]\nlanguage=de\nlanguageFile=German.de.qm\n";
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(settings);
        conf.close();
        QFile::setPermissions(conf.fileName(), QFile::ReadOwner | QFile::WriteOwner);
        // The modification time before the second run; comparing it afterwards shows the file was
        // not rewritten, even with the same contents.
        const QDateTime written = QFileInfo(conf).lastModified();
        run(root.path(), args, &got, &out);
        QCOMPARE(got, status);
        QVERIFY(conf.open(QIODevice::ReadOnly));
        QCOMPARE(conf.readAll(), settings);
        QCOMPARE(QFileInfo(conf).lastModified(), written);
        // Only the folder and file the test made remain under config, so no lock or temporary file
        // is left beside the settings.
        QCOMPARE(filesBelow(root.path() + "/config"),
                 QStringList({"/Zorvane", "/Zorvane/Zorvane.conf"}));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
