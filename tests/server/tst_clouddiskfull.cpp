// SPDX-License-Identifier: GPL-3.0-or-later
// A full disk: the server's data folder lies on a small tmpfs that the test
// fills. Every write is answered as a failure with a clear message, nothing
// half-written stays, reads go on, and once there is room again everything
// works. Mounting needs root; elsewhere the test is skipped.
#include "cloudclient.h"
#include "cloudserverprocess.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The slots rely on their order. initTestCase fills the disk, the three failure tests run while it
// is full, and roomAgain frees the space last.
class TestCloudDiskFull : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void signInFails();
    void clipboardKeepsTheOldText();
    void registrationSaysWhy();
    void roomAgain();

private:
    bool fill();
    void release();
    QString ask(const QString& target, const QByteArray& body = QByteArray());

    QTemporaryDir mountPoint;
    // Set only after a successful mount, so cleanup unmounts only what this test mounted.
    bool mounted = false;
    // The descriptor of the file that takes up all free space. It is -1 while no such file is
    // held.
    int filler = -1;
    CloudServerProcess server;
    // The sign-in answer from setup. Its token must keep working while the disk is full.
    QJsonObject ann;
};

void TestCloudDiskFull::initTestCase()
{
    // A QSKIP in initTestCase skips every test in this class.
    if (::geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root");
    QVERIFY(mountPoint.isValid());
    const QByteArray path = QFile::encodeName(mountPoint.path());
    if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=8m,mode=0700") != 0)
        QSKIP(qPrintable(QString("cannot mount a tmpfs: ") + std::strerror(errno)));
    mounted = true;
    // The server's data goes on the small tmpfs, so its writes hit the full disk.
    server.setDataDir(mountPoint.path() + "/data");
    QVERIFY2(server.start(), qPrintable(server.error()));
    QCOMPARE(server.command({"user", "add", "ann@example.com", "password1"}).exitCode, 0);
    ann = CloudClient(server.port()).login("ann@example.com", "password1", "{1}");
    QCOMPARE(ann.value("success").toString(), QString("true"));
    // The clipboard is set before the disk fills, so clipboardKeepsTheOldText has a known earlier
    // value to find.
    QCOMPARE(
        ask("/api/clipboard.php?action=set&token=" + ann.value("token").toString() + "&user_id=1",
            "clipboard=old text"),
        QString("true"));
    // Filling comes last, after the account, the session and the clipboard are in place.
    QVERIFY(fill());
}

void TestCloudDiskFull::cleanupTestCase()
{
    // The server stops before the space is freed and the tmpfs detached. MNT_DETACH unmounts
    // lazily, even if something is still busy.
    server.stop();
    release();
    if (mounted)
        ::umount2(QFile::encodeName(mountPoint.path()).constData(), MNT_DETACH);
}

// Takes every free block of the tmpfs.
bool TestCloudDiskFull::fill()
{
    filler = ::open(QFile::encodeName(mountPoint.path() + "/filler").constData(),
                    O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (filler < 0)
        return false;
    // Writes zeroed 4096-byte blocks until write stops returning a positive count.
    static const char block[4096] = {};
    while (::write(filler, block, sizeof block) > 0) {
    }
    // Succeeds only if the writes stopped because the device is full. Any other error gives false.
    return errno == ENOSPC;
}

void TestCloudDiskFull::release()
{
    // Truncating to zero frees the tmpfs blocks at once, while the server keeps running.
    if (filler < 0)
        return;
    ::ftruncate(filler, 0);
    ::close(filler);
    // Resetting to -1 makes the second call, from cleanupTestCase after roomAgain, do nothing.
    filler = -1;
}

// The "success" member of an API answer, with the error after a colon.
QString TestCloudDiskFull::ask(const QString& target, const QByteArray& body)
{
    CloudClient client(server.port());
    // A null body sends a GET. Any other body, even an empty but non-null one, sends a POST.
    const QJsonObject o = (body.isNull() ? client.get(target) : client.post(target, body)).json();
    const QString error = o.value("error").toString();
    // For example "false: The server could not store the clipboard text. Try again later."; a
    // plain success gives "true".
    return o.value("success").toString() + (error.isEmpty() ? "" : ": " + error);
}

void TestCloudDiskFull::signInFails()
{
    const QJsonObject login =
        CloudClient(server.port()).login("ann@example.com", "password1", "{2}");
    QCOMPARE(login.value("success").toString(), QString("false"));
    QCOMPARE(login.value("error").toString(),
             QString("The server could not sign you in. Try again later."));
    // The session that was there goes on.
    QCOMPARE(ask("/api/get_user_info.php?token=" + ann.value("token").toString() + "&user_id=1"),
             QString("true"));
}

void TestCloudDiskFull::clipboardKeepsTheOldText()
{
    const QString auth = "token=" + ann.value("token").toString() + "&user_id=1";
    QCOMPARE(ask("/api/clipboard.php?action=set&" + auth, "clipboard=" + QByteArray(8192, 'n')),
             QString("false: The server could not store the clipboard text. Try again later."));
    const QJsonObject got =
        CloudClient(server.port()).get("/api/clipboard.php?action=get&" + auth).json();
    // The failed set must leave the stored value exactly as it was.
    QCOMPARE(got.value("clipboard").toString(), QString("old text"));
}

void TestCloudDiskFull::registrationSaysWhy()
{
    const HttpReply r = CloudClient(server.port())
                            .post("/en/users/register/", "email=bob%40example.com&name=Bob"
                                                         "&password=secret1&password2=secret1");
    QVERIFY2(r.body.contains("The server could not store the account. Try again later."),
             r.body.constData());
    // The failure must not be reported as a duplicate account.
    QVERIFY(!r.body.contains("already registered"));
}

void TestCloudDiskFull::roomAgain()
{
    // Frees the space with no restart, so the same server process has to recover by itself.
    release();
    const QJsonObject login =
        CloudClient(server.port()).login("ann@example.com", "password1", "{2}");
    QCOMPARE(login.value("success").toString(), QString("true"));
    QCOMPARE(ask("/api/get_user_info.php?token=" + login.value("token").toString() + "&user_id=1"),
             QString("true"));
    // The failed registration left nothing behind.
    const HttpReply r = CloudClient(server.port())
                            .post("/en/users/register/", "email=bob%40example.com&name=Bob"
                                                         "&password=secret1&password2=secret1");
    // Registering the same e-mail now succeeds, which shows the failed attempt stored nothing.
    QVERIFY2(r.body.contains("is ready"), r.body.constData());
}

QTEST_GUILESS_MAIN(TestCloudDiskFull)
#include "tst_clouddiskfull.moc"
