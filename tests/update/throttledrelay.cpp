// SPDX-License-Identifier: GPL-3.0-or-later
#include "throttledrelay.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Pause between throttled writes to a client; at 2 MiB/s each tick sends 2097152 * 20 / 1000 =
// 41943 bytes.
constexpr int tickMs = 20;

// One client connection and its own connection to the server.
class Pipe : public QObject {
public:
    // The pipe takes over the accepted client socket by reparenting it, and it owns its own
    // upstream socket and timer. Bytes going to the server pass on at once, while bytes coming
    // back are queued and paid out one slice per tick.
    Pipe(QTcpSocket* client, quint16 serverPort, int bytesPerTick, QObject* parent)
        : QObject(parent), client(client), server(new QTcpSocket(this)), perTick(bytesPerTick)
    {
        client->setParent(this);
        connect(client, &QTcpSocket::readyRead, this, [this] {
            toServer += this->client->readAll();
            // Data that arrives before the upstream connection is up stays in toServer until the
            // connected handler flushes it.
            flushToServer();
        });
        // When the client hangs up, the pipe deletes itself, and its child sockets and timer go
        // with it.
        connect(client, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        connect(server, &QTcpSocket::connected, this, [this] { flushToServer(); });
        connect(server, &QTcpSocket::readyRead, this,
                [this] { toClient += this->server->readAll(); });
        // The server closing does not close the client yet; tick drains the queued answer first.
        connect(server, &QTcpSocket::disconnected, this, [this] { serverGone = true; });
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { tick(); });
        timer->start(tickMs);
        server->connectToHost(QHostAddress::LocalHost, serverPort);
    }

private:
    void flushToServer()
    {
        if (server->state() == QAbstractSocket::ConnectedState && !toServer.isEmpty()) {
            server->write(toServer);
            toServer.clear();
        }
    }
    // Each tick sends at most perTick bytes. The client is closed only once the queue is empty and
    // the server has gone.
    void tick()
    {
        if (!toClient.isEmpty()) {
            client->write(toClient.left(perTick));
            toClient.remove(0, perTick);
        } else if (serverGone) {
            client->disconnectFromHost();
        }
    }

    QTcpSocket* client;
    QTcpSocket* server;
    int perTick;
    QByteArray toServer, toClient;
    bool serverGone = false;
};

} // namespace

ThrottledRelay::ThrottledRelay(const QUrl& server, int bytesPerSecond)
    : upstream(server), rate(bytesPerSecond)
{
}

// quit stops run's event loop and wait joins the thread before the members it reads are destroyed.
ThrottledRelay::~ThrottledRelay()
{
    quit();
    wait();
}

// Blocks until run has set port; a port of 0 means listening failed.
QUrl ThrottledRelay::open()
{
    start();
    listening.acquire();
    if (port == 0)
        return QUrl();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

void ThrottledRelay::run()
{
    QTcpServer listener;
    const bool ok = listener.listen(QHostAddress::LocalHost, 0);
    port = ok ? listener.serverPort() : 0;
    // Falls back to port 80 when the URL has none. The relay always connects to loopback, whatever
    // the URL's host is.
    const auto serverPort = static_cast<quint16>(upstream.port(80));
    // qMax keeps at least one byte per tick: a rate of 10 gives 10 * 20 / 1000 = 0, so 1 byte per
    // tick, about 50 bytes a second.
    const int perTick = qMax(1, rate * tickMs / 1000);
    // The pipes are children of the local listener, so they are all destroyed when run returns.
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* client = listener.nextPendingConnection())
            new Pipe(client, serverPort, perTick, &listener);
    });
    // Released even on failure, so open never waits forever.
    listening.release();
    if (ok)
        exec();
}
