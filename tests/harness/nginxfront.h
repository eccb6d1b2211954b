// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The shipped nginx configuration (server/nginx/) in front of a zorvane-cloud
// on loopback, with TLS on a free port and a fresh self-signed certificate
// for 127.0.0.1; nginx runs as a child, stopped by its PID with the object.
class NginxFront {
public:
    NginxFront() = default;
    ~NginxFront();
    NginxFront(const NginxFront&) = delete;
    NginxFront& operator=(const NginxFront&) = delete;

    // Whether nginx, openssl and curl are installed.
    static bool toolsInstalled(QString& missing);
    // Picks the port and makes the certificate; then the server can be
    // started with outside() as its public URL.
    bool prepare(QString& error);
    // Starts nginx in front of the server on backendPort.
    bool start(int backendPort, QString& error) { return start(QList<int>{backendPort}, error); }
    // Several servers: the shipped upstream configuration, its servers
    // replaced by these ports.
    bool start(const QList<int>& backendPorts, QString& error);
    void stop();

    int port() const { return port_; }
    // "https://127.0.0.1:PORT/"
    QString outside() const;
    QString certificatePath() const { return dir_.path() + "/cert.pem"; }
    QString folder() const { return dir_.path(); }

private:
    bool writeConfig(const QList<int>& backendPorts, QString& error);

    QTemporaryDir dir_;
    QProcess nginx_;
    int port_ = 0;
};
