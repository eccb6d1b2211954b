// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped nginx configuration in front of zorvane-cloud, on loopback
// with a self-signed certificate: an upload, the file's download and a push
// command reach the client through TLS, with the server's links built on
// the outside address.
#include "cloudserverprocess.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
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

int freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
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
    bool writeConfig(QString& error);

    QTemporaryDir dir;
    CloudServerProcess server;
    QProcess nginx;
    int port = 0;
    QString outside;
};

QStringList TestCloudProxy::curl(const QStringList& args) const
{
    return QStringList{"-sS", "--max-time", "60", "--cacert", dir.path() + "/cert.pem"} + args;
}

bool TestCloudProxy::writeConfig(QString& error)
{
    QFile shipped(QStringLiteral(ZORVANE_NGINX_CONF));
    if (!shipped.open(QIODevice::ReadOnly)) {
        error = "cannot read " + shipped.fileName();
        return false;
    }
    QString site = QString::fromUtf8(shipped.readAll());
    // The TLS server block only; the plain-HTTP redirect needs port 80.
    site = site.left(site.indexOf("# Plain HTTP only"));
    const QList<QPair<QString, QString>> changes = {
        {"listen 443 ssl;", QStringLiteral("listen 127.0.0.1:%1 ssl;").arg(port)},
        {"listen [::]:443 ssl;", ""},
        {"/etc/ssl/certs/ssl-cert-snakeoil.pem", dir.path() + "/cert.pem"},
        {"/etc/ssl/private/ssl-cert-snakeoil.key", dir.path() + "/key.pem"},
        {"http://127.0.0.1:8765", QStringLiteral("http://127.0.0.1:%1").arg(server.port())},
    };
    for (const auto& change : changes) {
        if (!site.contains(change.first)) {
            error = "the shipped configuration has no \"" + change.first + "\"";
            return false;
        }
        site.replace(change.first, change.second);
    }
    const QString d = dir.path();
    const QString main =
        "master_process off;\nworker_processes 1;\npid " + d + "/nginx.pid;\nerror_log " + d +
        "/error.log info;\nevents { worker_connections 64; }\nhttp {\n"
        "access_log off;\nclient_body_temp_path " +
        d + "/body;\nproxy_temp_path " + d + "/proxy;\nfastcgi_temp_path " + d +
        "/fcgi;\nuwsgi_temp_path " + d + "/uwsgi;\nscgi_temp_path " + d + "/scgi;\n" + site + "}\n";
    QFile conf(d + "/nginx.conf");
    if (!conf.open(QIODevice::WriteOnly) || conf.write(main.toUtf8()) < 0) {
        error = "cannot write " + conf.fileName();
        return false;
    }
    return true;
}

void TestCloudProxy::initTestCase()
{
    for (const char* tool : {"nginx", "openssl", "curl"})
        QVERIFY2(!QStandardPaths::findExecutable(tool, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"})
                      .isEmpty(),
                 qPrintable(QString(tool) + " is not installed (see scripts/deps.sh)"));
    QVERIFY(dir.isValid());
    QVERIFY(run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                            dir.path() + "/key.pem", "-out", dir.path() + "/cert.pem"}));

    port = freePort();
    QVERIFY(port > 0);
    outside = QStringLiteral("https://127.0.0.1:%1/").arg(port);
    QVERIFY2(server.start({"--public-url", outside, "--poll-timeout", "20"}),
             qPrintable(server.error()));
    QString error;
    QVERIFY2(writeConfig(error), qPrintable(error));

    const QString nginxProgram =
        QStandardPaths::findExecutable("nginx", {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
    nginx.setProcessChannelMode(QProcess::MergedChannels);
    nginx.start(nginxProgram, {"-e", dir.path() + "/error.log", "-p", dir.path(), "-c",
                               dir.path() + "/nginx.conf", "-g", "daemon off;"});
    QVERIFY(nginx.waitForStarted(5000));
    // Ready once it accepts connections.
    const QDeadlineTimer deadline(15000);
    bool accepting = false;
    while (!accepting && !deadline.hasExpired() && nginx.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost("127.0.0.1", static_cast<quint16>(port));
        accepting = probe.waitForConnected(200);
        if (!accepting)
            nginx.waitForFinished(50);
    }
    QFile log(dir.path() + "/error.log");
    log.open(QIODevice::ReadOnly);
    QVERIFY2(accepting, qPrintable(nginx.readAll() + log.readAll()));
}

void TestCloudProxy::cleanupTestCase()
{
    if (nginx.state() != QProcess::NotRunning) {
        nginx.terminate(); // SIGTERM to our own child
        if (!nginx.waitForFinished(5000)) {
            nginx.kill();
            nginx.waitForFinished(2000);
        }
    }
    server.stop();
}

void TestCloudProxy::uploadAndDownload()
{
    // A few MiB of random bytes: streamed both ways through the proxy.
    QByteArray content(3 * 1024 * 1024 + 17, '\0');
    for (char& c : content)
        c = static_cast<char>(QRandomGenerator::global()->generate());
    QFile file(dir.path() + "/payload.bin");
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
