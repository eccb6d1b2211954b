// SPDX-License-Identifier: GPL-3.0-or-later
// The running copy's socket: the folder it lives in is this user's alone
// (made so when missing, refused otherwise), the launcher and the
// application find the same socket, a socket that another user put up
// gets nothing, and what the running copy answers reaches a terminal
// without control characters.
#include "app/instancechannel.h"
#include "core/instancesocket.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The current user's login name from the password database, which is part of the fallback folder's
// name.
QString userName()
{
    return QString::fromLocal8Bit(getpwuid(getuid())->pw_name);
}

// The permission bits of path itself (lstat does not follow a link), masked to the low nine so
// 1777 reads as 0777. A missing path gives 0, which never equals 0700.
uint mode(const QString& path)
{
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A socket that answers every connection's first line with answer and
// records the lines it got.
class FakeInstance : public QObject {
public:
    QByteArrayList lines;
    QByteArray answer;

    // Any socket file left at path is removed first so listen does not fail on it. World access
    // means the socket's own permissions never keep a client out, so only the program's folder
    // checks can.
    bool listen(const QString& path)
    {
        QLocalServer::removeServer(path);
        server.setSocketOptions(QLocalServer::WorldAccessOption);
        connect(&server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                // The socket is the connection's context, so the handler goes away with it. After
                // the first complete line the answer is written and the connection closed, so
                // later lines are never recorded.
                connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                    // A partial line waits for the rest to arrive.
                    if (!socket->canReadLine())
                        return;
                    lines << socket->readLine().trimmed();
                    socket->write(answer);
                    socket->disconnectFromServer();
                });
            }
        });
        return server.listen(path);
    }

private:
    QLocalServer server;
};

} // namespace

// Tests change XDG_RUNTIME_DIR and TMPDIR in this process, because InstanceSocket and
// InstanceChannel read them here. cleanup restores both and removes the fallback folder, so no
// test depends on another's leftovers.
class TestInstanceSocket : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // Values from before the first test, put back by cleanup after each one.
    QByteArray savedRuntime, savedTmp;

    // The environment of a session without XDG_RUNTIME_DIR, temp in tmp.
    QProcessEnvironment withoutRuntime() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", tmp.path());
        return env;
    }
    // The folder expected when XDG_RUNTIME_DIR is unset: runtime-<user> under TMPDIR, which is the
    // test's temporary folder.
    QString fallbackFolder() const { return tmp.path() + "/runtime-" + userName(); }
    // The name carries the numeric user id, so user 1000 gets zorvane-1000.socket.
    QString socketName() const { return QStringLiteral("zorvane-%1.socket").arg(getuid()); }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        savedTmp = qgetenv("TMPDIR");
    }
    void cleanup()
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTmp);
        QDir(fallbackFolder()).removeRecursively();
        // QFile::remove handles the cases where the fallback is a file or a link, which
        // removeRecursively leaves in place.
        QFile::remove(fallbackFolder());
    }

    // prepare is empty (nothing made), "dir" with an octal mode and an optional "other", "link" or
    // "file". refusal is empty when a path is expected, otherwise a piece of the reason.
    void folderRules_data()
    {
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<bool>("runtimeSet");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("missing: made private") << "" << false << "";
        QTest::newRow("private already") << "dir 0700" << false << "";
        QTest::newRow("open to others") << "dir 0755" << false << "open to other users";
        QTest::newRow("writable by all") << "dir 1777" << false << "open to other users";
        QTest::newRow("another user's") << "dir 0700 other" << false << "belongs to another user";
        QTest::newRow("a link to a private folder") << "link" << false << "is not a folder";
        QTest::newRow("a file") << "file" << false << "is not a folder";
        QTest::newRow("runtime folder, private") << "dir 0700" << true << "";
        QTest::newRow("runtime folder, open") << "dir 0711" << true << "open to other users";
        QTest::newRow("runtime folder, missing") << "" << true << "No such file";
    }
    void folderRules()
    {
        QFETCH(QString, prepare);
        QFETCH(bool, runtimeSet);
        QFETCH(QString, refusal);
        // With runtimeSet the prepared folder is XDG_RUNTIME_DIR itself; otherwise it is the
        // fallback under TMPDIR.
        const QString folder = runtimeSet ? tmp.path() + "/xdg-runtime" : fallbackFolder();
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        const QByteArray f = QFile::encodeName(folder);
        if (prepare.startsWith("dir")) {
            QVERIFY(QDir().mkpath(folder));
            // mid(4, 4) takes the four characters after "dir ", so "dir 1777" becomes 01777 in
            // base 8 and "dir 0700 other" becomes 0700.
            QCOMPARE(chmod(f.constData(), mode_t(prepare.mid(4, 4).toUInt(nullptr, 8))), 0);
            if (prepare.endsWith("other")) {
                // Giving a folder to another user id needs root, so the row is skipped otherwise.
                if (getuid() != 0)
                    QSKIP("only root can give a folder to another user");
                QCOMPARE(chown(f.constData(), 65534, 65534), 0);
            }
        } else if (prepare == "link") {
            QVERIFY(QDir().mkpath(tmp.path() + "/private"));
            QFile::setPermissions(tmp.path() + "/private",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // The link's target is private, so the "is not a folder" refusal shows the link itself
            // is judged, not what it points to.
            QVERIFY(QFile::link(tmp.path() + "/private", folder));
        } else if (prepare == "file") {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (runtimeSet)
            qputenv("XDG_RUNTIME_DIR", f);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));

        std::string why;
        const QString path = QString::fromStdString(InstanceSocket::path(&why));
        // A missing fallback folder is made with mode 0700, and an existing private one is
        // accepted as it is.
        if (refusal.isEmpty()) {
            QCOMPARE(path, folder + "/" + socketName());
            QCOMPARE(mode(folder), 0700u);
        } else {
            // On refusal the path is empty and why holds the reason. A missing XDG_RUNTIME_DIR is
            // not created, unlike the fallback, and its reason is the system's error text.
            QVERIFY(path.isEmpty());
            QVERIFY2(QString::fromStdString(why).contains(refusal), why.c_str());
        }
        QDir(folder).removeRecursively();
        QFile::remove(folder);
    }

    // The launcher hands "--capture-region" to the application's socket.
    void launcherFindsTheApplication()
    {
        // Set here too, so the channel below listens in the same fallback folder the launcher
        // finds under withoutRuntime.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        InstanceChannel channel;
        QVERIFY(channel.listen());
        QSignalSpy received(&channel, &InstanceChannel::commandReceived);
        QProcess p;
        p.setProcessEnvironment(withoutRuntime());
        p.start(TestEnv::binDir() + "/zorvane", {"--capture-region"});
        // Polling keeps this process's event loop running, so the channel can take the launcher's
        // connection while the test waits for the launcher to exit.
        QVERIFY(TestEnv::waitFor([&] { return p.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(TestEnv::waitFor([&] { return received.count() == 1; }));
        // The command arrives without its leading dashes.
        QCOMPARE(received.first().first().toString(), QStringLiteral("capture-region"));
        // Whichever side made the fallback folder, it ended up private.
        QCOMPARE(mode(fallbackFolder()), 0700u);
    }

    // Another user made the shared temporary folder's runtime folder first
    // and listens where the launcher and the application looked: the
    // capture is done here, and the squatter hears nothing.
    void anotherUsersSocketGetsNothing()
    {
        // Handing the folder to another user id needs root.
        if (getuid() != 0)
            QSKIP("only root can act as another user's folder here");
        const QString folder = fallbackFolder();
        QVERIFY(QDir().mkpath(folder));
        // While the folder is still this user's and open to all, sockets are put up both inside it
        // and directly in TMPDIR. Only after that is the folder given away.
        QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0777), 0);
        FakeInstance inRuntime, inTemp;
        // A well-formed header, status 0 and five bytes, with a five-byte body, so a program that
        // accepted it would print it instead of capturing.
        inRuntime.answer = inTemp.answer = "0 5\nowned";
        QVERIFY(inRuntime.listen(folder + "/" + socketName()));
        QVERIFY(inTemp.listen(tmp.path() + "/" + socketName()));
        QCOMPARE(chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);

        QProcess p;
        p.setProcessEnvironment(withoutRuntime());
        p.start(TestEnv::binDir() + "/zorvane", {"capture", "full", "--raw", "--no-pointer"});
        QVERIFY(TestEnv::waitFor([&] { return p.state() == QProcess::NotRunning; }, 60000));
        const QByteArray out = p.readAllStandardOutput();
        // Output starting with the PNG signature shows the capture was taken by the started
        // program itself; the first 200 bytes go into any failure message.
        QVERIFY2(out.startsWith("\x89PNG\r\n\x1a\n"), out.left(200).constData());
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(inRuntime.lines.isEmpty());
        QVERIFY(inTemp.lines.isEmpty());
        // The socket in TMPDIR is removed here; cleanup removes the fallback folder with its
        // socket.
        QFile::remove(tmp.path() + "/" + socketName());
    }

    // The answer's header, read alike by the launcher and by the program's
    // own client: two decimal numbers, one space; anything else is no answer.
    void answerHeader_data()
    {
        // A header is a status and a length in decimal, separated by exactly one space, with
        // nothing before or after. The length must not be negative, and neither number may
        // overflow its type.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("status");
        QTest::addColumn<qlonglong>("length");
        QTest::newRow("done") << QByteArray("0 5") << true << 0 << 5LL;
        QTest::newRow("error") << QByteArray("2 12") << true << 2 << 12LL;
        QTest::newRow("negative status") << QByteArray("-1 0") << true << -1 << 0LL;
        QTest::newRow("no length") << QByteArray("0") << false << 0 << 0LL;
        QTest::newRow("negative length") << QByteArray("0 -5") << false << 0 << 0LL;
        QTest::newRow("words") << QByteArray("ok 5") << false << 0 << 0LL;
        QTest::newRow("two spaces") << QByteArray("0  5") << false << 0 << 0LL;
        QTest::newRow("leading space") << QByteArray(" 0 5") << false << 0 << 0LL;
        QTest::newRow("third field") << QByteArray("0 5 7") << false << 0 << 0LL;
        QTest::newRow("status too large") << QByteArray("99999999999 1") << false << 0 << 0LL;
        QTest::newRow("length too long") << QByteArray("0 1234567890123456789") << false << 0
                                         << 0LL;
    }
    void answerHeader()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        // The header is followed by a newline and a body. The header's size is passed so the
        // parser knows where it ends within the received text.
        const std::string received = line.toStdString() + "\nbody";
        // 99 is a value no valid row expects, so a valid row passes only if both results are
        // actually written.
        int status = 99;
        long long length = 99;
        QCOMPARE(InstanceSocket::readAnswerHeader(received, size_t(line.size()), &status, &length),
                 valid);
        if (valid) {
            QTEST(status, "status");
            QTEST(qlonglong(length), "length");
            // Round trip: answerHeader writes the same text with a newline, so status -1 and
            // length 0 give "-1 0\n".
            QCOMPARE(InstanceSocket::answerHeader(status, (unsigned long long)length),
                     line.toStdString() + "\n");
        }
    }

    // What the running copy answers reaches a terminal without control
    // characters, and a pipe (a picture written with --raw) as it is.
    void answerReachesATerminalWithoutControls_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QByteArray>("shown");
        // Each answer is a status, a space, hostile's size in bytes and a newline, followed by
        // hostile as the body.
        const QByteArray hostile = "\x1b]0;title\x07\x1b[2Jtext\x9b"
                                   "31m\xc2\x9b\xe2\x80\xa2\tok\n";
        // On a terminal, the expected text differs from hostile where bytes became '?'. The tab is
        // kept, and the line ends in \r\n as read back from the terminal.
        QTest::newRow("printed, terminal")
            << QByteArray("0 ") + QByteArray::number(hostile.size()) + "\n" + hostile << true
            << QByteArray("?]0;title??[2Jtext?31m??\xe2\x80\xa2\tok\r\n");
        // A status of 2 is shown as an error, prefixed with "zorvane: ".
        QTest::newRow("error, terminal")
            << QByteArray("2 ") + QByteArray::number(hostile.size()) + "\n" + hostile << true
            << QByteArray("zorvane: ?]0;title??[2Jtext?31m??\xe2\x80\xa2\tok\r\n");
        // A pipe gets the body byte for byte, as --raw output needs.
        QTest::newRow("printed, pipe")
            << QByteArray("0 ") + QByteArray::number(hostile.size()) + "\n" + hostile << false
            << hostile;
    }
    void answerReachesATerminalWithoutControls()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, terminal);
        QFETCH(QByteArray, shown);
        // A private runtime folder, so the program accepts the socket in it.
        const QString runtime = tmp.path() + "/xdg-runtime";
        QVERIFY(QDir().mkpath(runtime));
        QCOMPARE(chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        FakeInstance instance;
        instance.answer = answer;
        QVERIFY(instance.listen(runtime + "/" + socketName()));

        // A terminal of the test's own for the command's output.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        // The child gets the pseudo terminal's other end, named by ptsname, as its output, so it
        // sees a terminal, while the test reads what arrives through master.
        QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
        const QString terminalPath = QString::fromLocal8Bit(ptsname(master));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime);
        p.setProcessEnvironment(env);
        if (terminal) {
            // Both outputs go to the terminal, so an error answer is also read back through
            // master.
            p.setStandardOutputFile(terminalPath);
            p.setStandardErrorFile(terminalPath);
        }
        p.start(TestEnv::binDir() + "/zorvane", {"capture", "full"});
        QVERIFY(TestEnv::waitFor([&] { return p.state() == QProcess::NotRunning; }, 20000));
        // The program sent exactly one line, the capture request the fake instance answered.
        QCOMPARE(instance.lines.size(), 1);
        QVERIFY(instance.lines.first().startsWith("capture-in ["));
        QByteArray got;
        if (terminal) {
            // Non-blocking, so the loop ends when the buffered output runs out instead of waiting;
            // the child has already exited, so everything it wrote is buffered.
            fcntl(master, F_SETFL, O_NONBLOCK);
            char buffer[4096];
            ssize_t n;
            while ((n = read(master, buffer, sizeof buffer)) > 0)
                got.append(buffer, int(n));
        } else {
            got = p.readAllStandardOutput();
        }
        // master is closed before the comparisons, since a failing QCOMPARE returns from the test.
        close(master);
        QCOMPARE(got, shown);
        // The exit status follows the answer's header: 2 for an answer starting with '2',
        // otherwise 0.
        QCOMPARE(p.exitCode(), answer.startsWith('2') ? 2 : 0);
        // Only the socket is removed; the runtime folder stays in tmp and is reused by the next
        // row.
        QFile::remove(runtime + "/" + socketName());
    }
};

QTEST_MAIN(TestInstanceSocket)
#include "tst_instancesocket.moc"
