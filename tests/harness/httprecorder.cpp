// SPDX-License-Identifier: GPL-3.0-or-later
#include "httprecorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

HttpRecorder::HttpRecorder(QObject* parent) : QObject(parent), server(new QTcpServer(this))
{
    // Port 0 lets the system pick a free loopback port; if listening fails, port() reports 0.
    server->listen(QHostAddress::LocalHost, 0);
    connect(server, &QTcpServer::newConnection, this, &HttpRecorder::onNewConnection);
}

HttpRecorder::~HttpRecorder() = default;

QString HttpRecorder::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(server->serverPort());
}

quint16 HttpRecorder::port() const
{
    return server->serverPort();
}

void HttpRecorder::setResponse(const Response& response)
{
    fixed = response;
    handler = nullptr;
}

void HttpRecorder::setHandler(Handler h)
{
    handler = std::move(h);
}

bool HttpRecorder::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (received.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return received.size() >= count;
}

void HttpRecorder::onNewConnection()
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        // Each connection gets its own buffer, because a request may arrive over several readyRead
        // signals.
        buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpRecorder::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buf = buffers[socket];
    buf += socket->readAll();
    for (;;) {
        const int headEnd = buf.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Request req;
        req.head = buf.left(headEnd + 4);
        // Lines are split on LF and trimmed, so the CR of each CR LF is dropped.
        const QList<QByteArray> lines = buf.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0)
                req.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
        }
        // Without a Content-Length header the body is taken as empty.
        const qint64 length = req.headers.value("content-length", "0").toLongLong();
        // The handler is consulted here, before the body is complete, to learn
        // closeAfterBodyBytes; for a complete request it runs once more below.
        const Response answer = handler ? handler(req) : fixed;
        const qint64 have = buf.size() - (headEnd + 4);
        // With closeAfterBodyBytes 10 and 25 body bytes in, the first 10 are recorded as the body
        // and the connection is aborted without any answer.
        if (answer.closeAfterBodyBytes >= 0 && have >= answer.closeAfterBodyBytes) {
            req.body = buf.mid(headEnd + 4, int(answer.closeAfterBodyBytes));
            req.raw = req.head + req.body;
            received.append(req);
            emit requestReceived(req);
            buffers.remove(socket);
            socket->abort();
            socket->deleteLater();
            return;
        }
        // Waits for the next readyRead until the full body is in.
        if (have < length)
            return;
        req.body = buf.mid(headEnd + 4, int(length));
        req.raw = buf.left(headEnd + 4 + int(length));
        buf.remove(0, headEnd + 4 + int(length));
        received.append(req);
        emit requestReceived(req);
        const Response reply = handler ? handler(req) : fixed;
        // A dropped connection is recorded as received but gets no bytes back.
        if (reply.dropConnection) {
            buffers.remove(socket);
            socket->abort();
            socket->deleteLater();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
        out += "Content-Type: " + reply.contentType + "\r\n";
        for (const QByteArray& line : reply.headers)
            out += line + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += reply.body;
        if (reply.delayMs > 0) {
            // The socket is the timer's context, so a socket destroyed before the delay ends never
            // gets the write.
            QTimer::singleShot(reply.delayMs, socket, [socket, out] {
                socket->write(out);
                socket->disconnectFromHost();
            });
            return;
        }
        socket->write(out);
        // Each answer closes the connection, so one connection carries one answered request; the
        // loop always returns after it.
        socket->disconnectFromHost();
        return;
    }
}
