// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian packages unpacked into a private root, as dpkg would install
// them: the files are where they belong, the program started through its
// bin link finds its translations (the tray menu is Russian), the server
// answers, and the service's command line takes the settings of the
// environment file.
#include "e2esession.h"
#include "testenv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// QtTest runs these slots in declaration order. initTestCase unpacks both packages once, and every
// later test reads that tree or starts programs from it through ZORVANE_BIN_DIR. cleanup runs
// after each test and drops its session.
class PackageInstall : public QObject {
    Q_OBJECT

private:
    // Set once in initTestCase to TestEnv::root() plus "/installed"; packaged paths are appended
    // to it as they stand, leading slash included.
    QString root; // where the packages are unpacked
    // Made fresh by each test that starts the program or the server, and reset in cleanup, so no
    // app or server outlives its test.
    std::unique_ptr<E2eSession> session;

    // Plain concatenation, so the argument must start with a slash: "/usr/bin" gives root +
    // "/usr/bin".
    QString installed(const QString& path) const { return root + path; }
    // An unreadable unit yields an empty string, so the callers fail on their first contains or
    // match check.
    QString unitText() const
    {
        QFile unit(installed(QStringLiteral("/usr/lib/systemd/system/zorvane-cloud.service")));
        return unit.open(QIODevice::ReadOnly) ? QString::fromUtf8(unit.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        // With the variable unset this is QDir of an empty path, which Qt treats as the current
        // directory.
        const QDir packages(qEnvironmentVariable("ZORVANE_PACKAGE_DIR"));
        root = TestEnv::root() + QStringLiteral("/installed");
        // Each pattern must match exactly one package. "zorvane_*.deb" cannot match
        // "zorvane-cloud_..." because the underscore must follow "zorvane" directly.
        for (const QString& pattern :
             {QStringLiteral("zorvane_*.deb"), QStringLiteral("zorvane-cloud_*.deb")}) {
            const QStringList debs = packages.entryList({pattern}, QDir::Files);
            // For zero or several matches, the message names the directory and the pattern.
            QVERIFY2(debs.size() == 1, qPrintable(packages.path() + QLatin1Char('/') + pattern));
            int code = -1;
            // dpkg-deb -x only unpacks the file tree and runs no maintainer scripts. Both packages
            // go into the same root, as an install would place them. code starts at -1, so the
            // compare passes only when run reports 0.
            E2eSession::run(QStringLiteral("dpkg-deb"),
                            {QStringLiteral("-x"), packages.filePath(debs.first()), root}, &code);
            QCOMPARE(code, 0);
        }
        // The session starts bin/zorvane and bin/zorvane-cloud from here.
        qputenv("ZORVANE_BIN_DIR", QFile::encodeName(installed(QStringLiteral("/usr/bin"))));
    }

    // Runs after every test function and after every data row.
    void cleanup()
    {
        // Artifacts are saved only for a failed test that made a session; tests without one leave
        // it null.
        if (session && QTest::currentTestFailed())
            session->saveArtifacts();
        session.reset();
    }

    // Each row is a packaged path and whether it must carry the executable bit.
    void installedFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        const QList<QPair<const char*, bool>> files = {
            {"/usr/lib/zorvane/zorvane", true},
            {"/usr/lib/zorvane/palette.png", false},
            {"/usr/lib/zorvane/zorvane-videoplayer.so", false},
            {"/usr/lib/zorvane/zorvane-app.so", false},
            {"/usr/lib/zorvane/zorvane-recognition.so", false},
            {"/usr/lib/zorvane/languages/English.en.qm", false},
            {"/usr/lib/zorvane/languages/Deutsch.de.qm", false},
            {"/usr/lib/zorvane/languages/Russian.ru.qm", false},
            {"/usr/bin/zorvane-cloud", true},
            {"/usr/share/applications/org.zorvane.Zorvane.desktop", false},
            {"/usr/share/metainfo/org.zorvane.Zorvane.metainfo.xml", false},
            {"/usr/share/mime/packages/org.zorvane.Zorvane.xml", false},
            {"/usr/share/icons/hicolor/scalable/apps/zorvane.svg", false},
            {"/usr/share/zorvane/autostart/zorvane.desktop", false},
            {"/usr/share/man/man1/zorvane.1.gz", false},
            {"/usr/share/man/man1/zorvane-cloud.1.gz", false},
            {"/usr/share/doc/zorvane/copyright", false},
            {"/usr/share/doc/zorvane-cloud/copyright", false},
            {"/usr/lib/systemd/system/zorvane-cloud.service", false},
            {"/etc/default/zorvane-cloud", false},
        };
        // The path itself names the row, so a failure shows which file is at fault.
        for (const auto& f : files)
            QTest::newRow(f.first) << QString::fromLatin1(f.first) << f.second;
        // One generated row per icon size, e.g. 48 gives
        // "/usr/share/icons/hicolor/48x48/apps/zorvane.png".
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const QString path =
                QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/zorvane.png").arg(size);
            QTest::newRow(qPrintable(path)) << path << false;
        }
    }

    void installedFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        const QFileInfo info(installed(path));
        // QFileInfo::isFile follows links, so symlinks are ruled out on their own. Each of these
        // paths must be a real, non-empty file.
        QVERIFY2(info.isFile() && !info.isSymLink(), qPrintable(path));
        QVERIFY(info.size() > 0);
        // Checked both ways: a data file left executable fails just as a program without the bit
        // does.
        QCOMPARE(info.isExecutable(), executable);
        if (path.contains(QLatin1String("/hicolor/")) && path.endsWith(QLatin1String(".png"))) {
            // Split on '/', the path's fields are "", usr, share, icons, hicolor, 48x48, ...;
            // field 5 is the "WxH" folder name.
            const QString size = path.section(QLatin1Char('/'), 5, 5);
            const QImage icon(info.filePath());
            // An image that does not load is 0x0, so it fails here too.
            QCOMPARE(QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height()), size);
        }
    }

    // The link must point at the real program, and point there with a relative target.
    void programIsARelativeLink()
    {
        const QFileInfo link(installed(QStringLiteral("/usr/bin/zorvane")));
        QVERIFY(link.isSymLink());
        // symLinkTarget resolves the link to an absolute path, so this checks where it points, not
        // how it is written.
        QCOMPARE(QFile::symLinkTarget(link.filePath()),
                 installed(QStringLiteral("/usr/lib/zorvane/zorvane")));
        // Relative, so it holds wherever the tree is unpacked.
        QCOMPARE(E2eSession::run(QStringLiteral("readlink"), {link.filePath()}).trimmed(),
                 QStringLiteral("../lib/zorvane/zorvane"));
    }

    // Started through the link with Russian chosen, the tray menu is in
    // Russian: "Вы&ход" is the only entry whose accelerator is "х", so that
    // key ends the program only when the Russian file was found beside the
    // real program, never in the English menu.
    void russianTrayMenuThroughTheLink()
    {
        // The settings are written before startApp, so the app reads them when it starts.
        session = std::make_unique<E2eSession>();
        session->writeSettings({{QStringLiteral("language_file"), QStringLiteral("Russian.ru.qm")},
                                {QStringLiteral("language"), QStringLiteral("ru")}});
        QVERIFY(session->startApp());
        // "Cyrillic_ha" is the X keysym for the letter х, the Russian Exit accelerator.
        QVERIFY(session->chooseFromTrayMenu({QStringLiteral("Cyrillic_ha")}));
        // Exiting within 15 s is the only evidence that the Russian menu was shown.
        QVERIFY2(session->waitForAppExit(15000), "the menu did not take the Russian accelerator");
        // A crash or a non-zero code would also end the process, so both are ruled out.
        QCOMPARE(session->app().exitStatus(), QProcess::NormalExit);
        QCOMPARE(session->app().exitCode(), 0);
    }

    void serverFrontPage()
    {
        session = std::make_unique<E2eSession>();
        // The server is started from the unpacked bin directory set in initTestCase.
        QVERIFY(session->startServer());
        int status = 0;
        // status receives the HTTP status of the front page.
        const QByteArray page = session->fetch(session->serverUrl(), &status);
        QCOMPARE(status, 200);
        // On failure the first 200 bytes of the page are shown.
        QVERIFY2(page.contains("Zorvane Cloud"), page.left(200).constData());
    }

    // Every setting the environment file documents is one the unit reads.
    void environmentFileNamesTheUnitsSettings()
    {
        QFile env(installed(QStringLiteral("/etc/default/zorvane-cloud")));
        QVERIFY(env.open(QIODevice::ReadOnly));
        const QString unit = unitText();
        // The leading '-' makes systemd skip a missing file. The "\n" requires the line to end
        // right after the path.
        QVERIFY(unit.contains(QStringLiteral("EnvironmentFile=-/etc/default/zorvane-cloud\n")));
        // Anchored at the start of a line, with an optional '#', so both commented and active
        // assignments count: "#ZORVANE_X=" and "ZORVANE_X=" both capture ZORVANE_X.
        static const QRegularExpression setting(QStringLiteral(R"(^#?(ZORVANE_\w+)=)"),
                                                QRegularExpression::MultilineOption);
        QStringList names;
        for (auto it = setting.globalMatch(QString::fromUtf8(env.readAll())); it.hasNext();)
            names << it.next().captured(1);
        // Exactly four settings are documented; adding or dropping one changes this count.
        QCOMPARE(names.size(), 4);
        // Each name needs its own Environment= default at the start of a line of the unit.
        for (const QString& name : names)
            QVERIFY2(unit.contains(QStringLiteral("\nEnvironment=%1=").arg(name)),
                     qPrintable(name));
    }

    // The unit's ExecStart run as systemd would run it, with the unit's
    // defaults overridden as by the environment file.
    void serviceCommandLine_data()
    {
        QTest::addColumn<QString>("publicUrl");
        QTest::addColumn<QString>("expectedPublicUrl"); // empty: the listen address
        // Nothing is inserted for an empty URL, so the unit's default applies and the server
        // reports its listen address.
        QTest::newRow("defaults") << QString() << QString();
        // The server adds a trailing slash to the configured URL.
        QTest::newRow("public URL set") << QStringLiteral("https://cloud.example.org/shots")
                                        << QStringLiteral("https://cloud.example.org/shots/");
    }

    void serviceCommandLine()
    {
        QFETCH(QString, publicUrl);
        QFETCH(QString, expectedPublicUrl);
        const QString unit = unitText();
        // Captures the single-quoted script and the one word after it, which sh receives as $0.
        // The greedy (.*) runs to the last "' ".
        static const QRegularExpression exec(
            QStringLiteral(R"(^ExecStart=/bin/sh -c '(.*)' (\S+)$)"),
            QRegularExpression::MultilineOption);
        const auto m = exec.match(unit);
        QVERIFY2(m.hasMatch(), "ExecStart is not the expected shell line");
        // That word is the installed program; the unpacked copy is passed in its place at the
        // start below.
        QCOMPARE(m.captured(2), QStringLiteral("/usr/bin/zorvane-cloud"));
        QString script = m.captured(1);
        // systemd writes a literal dollar as "$$". Undoing this lets sh see the script's own
        // variable references.
        script.replace(QStringLiteral("$$"), QStringLiteral("$")); // systemd's escape

        // The test's own environment comes first, then the unit's Environment= defaults, then the
        // overrides below, as values from the environment file would take precedence.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        static const QRegularExpression defaults(QStringLiteral(R"(^Environment=(\w+)=(.*)$)"),
                                                 QRegularExpression::MultilineOption);
        // insert replaces an existing key, so a later default for the same name wins.
        for (auto it = defaults.globalMatch(unit); it.hasNext();) {
            const auto d = it.next();
            env.insert(d.captured(1), d.captured(2));
        }
        // The unit's default listen address is checked before the test overrides it.
        QCOMPARE(env.value(QStringLiteral("ZORVANE_CLOUD_LISTEN")),
                 QStringLiteral("127.0.0.1:8765"));
        const QString data = TestEnv::root() + QStringLiteral("/service-data");
        // Port 0 lets the system pick a free port; the real port is read from the server's output.
        env.insert(QStringLiteral("ZORVANE_CLOUD_LISTEN"), QStringLiteral("127.0.0.1:0"));
        env.insert(QStringLiteral("ZORVANE_CLOUD_DATA"), data);
        if (!publicUrl.isEmpty())
            env.insert(QStringLiteral("ZORVANE_CLOUD_PUBLIC_URL"), publicUrl);

        QProcess server;
        server.setProcessEnvironment(env);
        // With sh -c, the argument after the script becomes $0, so the script runs the unpacked
        // binary.
        server.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), script, installed(m.captured(2))});
        QVERIFY(server.waitForStarted());
        QString out;
        // Reads stdout in 50 ms steps until the "public URL:" line arrives, 15 s pass, or the
        // server exits.
        QDeadlineTimer deadline(15000);
        while (!out.contains(QLatin1String("public URL:")) && !deadline.hasExpired() &&
               server.state() == QProcess::Running) {
            server.waitForReadyRead(50);
            out += QString::fromUtf8(server.readAllStandardOutput());
        }
        // Three consecutive lines: the listen URL with the real port, the data directory, and the
        // public URL.
        static const QRegularExpression listening(
            QStringLiteral(R"(listening on (http://127\.0\.0\.1:\d+/)\ndata directory: (.*)\n)"
                           R"(public URL: (\S+))"));
        const auto l = listening.match(out);
        // On failure both stdout and stderr are shown.
        QVERIFY2(l.hasMatch(), qPrintable(out + server.readAllStandardError()));
        // It answers; a stop before that could go unnoticed by the server.
        QCOMPARE(E2eSession::run(QStringLiteral("curl"),
                                 {QStringLiteral("-s"), QStringLiteral("-o"),
                                  QStringLiteral("/dev/null"), QStringLiteral("-w"),
                                  QStringLiteral("%{http_code}"), l.captured(1)}),
                 QStringLiteral("200"));
        // terminate sends SIGTERM; the server must end within 10 s and exit with 0.
        server.terminate();
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(l.captured(2), data);
        QCOMPARE(l.captured(3), expectedPublicUrl.isEmpty() ? l.captured(1) : expectedPublicUrl);
        QCOMPARE(server.exitCode(), 0);
    }
};

QTEST_MAIN(PackageInstall)
#include "tst_package_install.moc"
