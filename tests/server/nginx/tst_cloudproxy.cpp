// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped nginx configuration in front of zorvane-cloud, on loopback
// with a self-signed certificate: an upload, the file's download and a push
// command reach the client through TLS, with the server's links built on
// the outside address.
#include "cloudserverprocess.h"
#include "nginxfront.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Runs a program to its end; false when it fails. Its stdout goes to out.
bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << program << args << p.readAllStandardError();
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

} // namespace

class TestCloudProxy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void uploadAndDownload();
    void oversizeBodyStopsAtTheProxy();
    void pushDelivery();

private:
    QStringList curl(const QStringList& args) const;

    NginxFront front;
    CloudServerProcess server;
    QString outside;
};

QStringList TestCloudProxy::curl(const QStringList& args) const
{
    return QStringList{"-sS", "--max-time", "60", "--cacert", front.certificatePath()} + args;
}

void TestCloudProxy::initTestCase()
{
    QString error;
    QVERIFY2(NginxFront::toolsInstalled(error), qPrintable(error));
    QVERIFY2(front.prepare(error), qPrintable(error));
    outside = front.outside();
    QVERIFY2(server.start({"--public-url", outside, "--poll-timeout", "20"}),
             qPrintable(server.error()));
    QVERIFY2(front.start(server.port(), error), qPrintable(error));
}

void TestCloudProxy::cleanupTestCase()
{
    front.stop();
    server.stop();
}

void TestCloudProxy::uploadAndDownload()
{
    // A few MiB of random bytes: streamed both ways through the proxy.
    QByteArray content(3 * 1024 * 1024 + 17, '\0');
    for (char& c : content)
        c = static_cast<char>(QRandomGenerator::global()->generate());
    QFile file(front.folder() + "/payload.bin");
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();

    QByteArray answer;
    QVERIFY(run("curl",
                curl({"-F", "file=@" + file.fileName() + ";filename=payload.bin",
                      outside + "api/upload.php"}),
                &answer));
    const QJsonObject reply = QJsonDocument::fromJson(answer).object();
    QCOMPARE(reply.value("success").toString(), QString("true"));
    const QString link = reply.value("fileurl").toString();
    QVERIFY2(link.startsWith(outside + "f/"), qPrintable(link));
    QCOMPARE(reply.value("sha256").toString().toLatin1(),
             QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());

    QByteArray downloaded;
    QVERIFY(run("curl", curl({link}), &downloaded));
    QCOMPARE(downloaded.size(), content.size());
    QVERIFY(downloaded == content);
}

void TestCloudProxy::oversizeBodyStopsAtTheProxy()
{
    // Above client_max_body_size: nginx answers before the body is sent.
    QByteArray status;
    QVERIFY(run("curl",
                curl({"-o", "/dev/null", "-w", "%{http_code}", "-X", "POST", "-H",
                      "Content-Type: multipart/form-data; boundary=B", "-H",
                      "Content-Length: 110000000", outside + "api/upload.php"}),
                &status));
    QCOMPARE(status, QByteArray("413"));
}

void TestCloudProxy::pushDelivery()
{
    const QString channel = "zorvane" + QString(32, 'f');
    QProcess poll;
    poll.start("curl",
               curl({outside + "push/?identifier=zorvaneanonymousUser," + channel + "&ncrnd=7"}));
    QVERIFY(poll.waitForStarted(5000));
    // The poll has passed the proxy and waits at the server.
    QVERIFY(server.waitForParkedPolls(1, 15000));
    QCOMPARE(server.command({"push", channel, "--message", "through the proxy"}).exitCode, 0);
    QVERIFY(poll.waitForFinished(15000));
    QCOMPARE(poll.exitCode(), 0);
    const QByteArray body = poll.readAllStandardOutput();
    QVERIFY2(body.contains("\"MessageBox\":\"through the proxy\""), body.constData());
}

QTEST_GUILESS_MAIN(TestCloudProxy)
#include "tst_cloudproxy.moc"
