// SPDX-License-Identifier: GPL-3.0-or-later
#include "nginxfront.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtDebug>

namespace {

// Only these system folders are searched, never PATH, so fakes prepended to PATH are not picked.
const QStringList kSystemPaths = {"/usr/sbin", "/usr/bin", "/sbin", "/bin"};

QString program(const QString& name)
{
    return QStandardPaths::findExecutable(name, kSystemPaths);
}

bool run(const QString& name, const QStringList& args)
{
    QProcess p;
    p.start(program(name), args);
    // Fails when the tool does not end within 60 s, crashes or exits non-zero; its stderr is
    // logged first.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << name << args << p.readAllStandardError();
        p.kill();
        p.waitForFinished();
        return false;
    }
    return true;
}

} // namespace

NginxFront::~NginxFront()
{
    stop();
}

bool NginxFront::toolsInstalled(QString& missing)
{
    for (const char* tool : {"nginx", "openssl", "curl"})
        if (program(tool).isEmpty()) {
            // Reports only the first tool of the three that is missing.
            missing = QString(tool) + " is not installed (see scripts/deps.sh)";
            return false;
        }
    return true;
}

QString NginxFront::outside() const
{
    return QStringLiteral("https://127.0.0.1:%1/").arg(port_);
}

bool NginxFront::prepare(QString& error)
{
    if (!dir_.isValid()) {
        error = "no temporary folder";
        return false;
    }
    if (!run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                         dir_.path() + "/key.pem", "-out", certificatePath()})) {
        error = "openssl could not make a certificate";
        return false;
    }
    QTcpServer probe;
    // The probe server closes when this function returns, leaving the port free for nginx to bind
    // in start().
    port_ = probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    if (port_ <= 0) {
        error = "no free port";
        return false;
    }
    return true;
}

bool NginxFront::writeConfig(const QList<int>& backendPorts, QString& error)
{
    const bool several = backendPorts.size() > 1;
    // Two or more backends take the upstream configuration; one takes the plain one.
    QFile shipped(several ? QStringLiteral(ZORVANE_NGINX_UPSTREAM_CONF)
                          : QStringLiteral(ZORVANE_NGINX_CONF));
    if (!shipped.open(QIODevice::ReadOnly)) {
        error = "cannot read " + shipped.fileName();
        return false;
    }
    QString site = QString::fromUtf8(shipped.readAll());
    // The TLS server block only; the plain-HTTP redirect needs port 80.
    site = site.left(site.indexOf("# Plain HTTP only"));
    if (several) {
        const int open = site.indexOf("upstream zorvane_cloud {");
        const int close = site.indexOf('}', open);
        if (open < 0 || close < 0) {
            error = "the shipped upstream configuration has no upstream block";
            return false;
        }
        QString servers = "upstream zorvane_cloud {\n";
        for (int port : backendPorts)
            servers += QStringLiteral("    server 127.0.0.1:%1 max_fails=1 fail_timeout=10s;\n").arg(port);
        // Replaces everything from "upstream" up to the first closing brace but keeps that brace;
        // ports 9001 and 9002 give two server lines inside it.
        site.replace(open, close - open, servers);
    } else {
        const QString backend = "http://127.0.0.1:8765";
        if (!site.contains(backend)) {
            error = "the shipped configuration has no \"" + backend + "\"";
            return false;
        }
        // With an empty list value(0) is 0, so the proxy address gets port 0.
        site.replace(backend, QStringLiteral("http://127.0.0.1:%1").arg(backendPorts.value(0)));
    }
    // Each shipped text must be present: listen moves to the probed loopback port, the IPv6 listen
    // is removed, and the certificate and key point to the files made in prepare().
    const QList<QPair<QString, QString>> changes = {
        {"listen 443 ssl;", QStringLiteral("listen 127.0.0.1:%1 ssl;").arg(port_)},
        {"listen [::]:443 ssl;", ""},
        {"/etc/ssl/certs/ssl-cert-snakeoil.pem", certificatePath()},
        {"/etc/ssl/private/ssl-cert-snakeoil.key", dir_.path() + "/key.pem"},
    };
    for (const auto& change : changes) {
        if (!site.contains(change.first)) {
            error = "the shipped configuration has no \"" + change.first + "\"";
            return false;
        }
        site.replace(change.first, change.second);
    }
    const QString d = dir_.path();
    // One process in the foreground, with its pid file, logs and every temporary path in the
    // temporary folder; the cut-down site goes inside the http block.
    const QString main =
        "master_process off;\nworker_processes 1;\npid " + d + "/nginx.pid;\nerror_log " + d +
        "/error.log info;\nevents { worker_connections 256; }\nhttp {\n"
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

bool NginxFront::start(const QList<int>& backendPorts, QString& error)
{
    if (!writeConfig(backendPorts, error))
        return false;
    // Merged channels let the error text below include what nginx printed on stderr.
    nginx_.setProcessChannelMode(QProcess::MergedChannels);
    // "-e" sends early errors to the temporary log before the configuration is read, and "daemon
    // off;" keeps nginx as the child QProcess watches.
    nginx_.start(program("nginx"), {"-e", dir_.path() + "/error.log", "-p", dir_.path(), "-c",
                                    dir_.path() + "/nginx.conf", "-g", "daemon off;"});
    if (!nginx_.waitForStarted(5000)) {
        error = "nginx did not start";
        return false;
    }
    // Ready once it accepts connections.
    const QDeadlineTimer deadline(15000);
    bool accepting = false;
    while (!accepting && !deadline.hasExpired() && nginx_.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost("127.0.0.1", static_cast<quint16>(port_));
        accepting = probe.waitForConnected(200);
        // A short wait that also notices when nginx exits, which ends the loop.
        if (!accepting)
            nginx_.waitForFinished(50);
    }
    if (!accepting) {
        QFile log(dir_.path() + "/error.log");
        log.open(QIODevice::ReadOnly);
        // On failure the error carries nginx's own output followed by its error log.
        error = QString::fromUtf8(nginx_.readAll() + log.readAll());
    }
    return accepting;
}

void NginxFront::stop()
{
    if (nginx_.state() == QProcess::NotRunning)
        return;
    // Only the child QProcess started is signalled; after 5 s without an exit it is killed.
    nginx_.terminate(); // SIGTERM to our own child
    if (!nginx_.waitForFinished(5000)) {
        nginx_.kill();
        nginx_.waitForFinished(2000);
    }
}
