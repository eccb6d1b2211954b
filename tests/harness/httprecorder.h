// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A loopback HTTP server for tests that keeps the exact bytes of every
// request and answers with whatever the test sets.
class HttpRecorder : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray raw; // request line, headers and body as received
        QByteArray method;
        QByteArray target; // path and query as sent
        QByteArray head;   // request line and headers, CR LF included
        QByteArray body;
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
        QUrl url() const { return QUrl::fromEncoded(target); }
    };
    struct Response {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body = "{}";
        // Close the connection without answering (a server that dies).
        bool dropConnection = false;
        // Stop reading and close after this many body bytes (-1: never).
        qint64 closeAfterBodyBytes = -1;
        // Answer only this long after the request arrived (a slow server).
        int delayMs = 0;
        // More header lines, "Name: value" without CR LF (last: the
        // positional initialisers above keep their meaning).
        QList<QByteArray> headers;
    };
    using Handler = std::function<Response(const Request&)>;

    explicit HttpRecorder(QObject* parent = nullptr);
    ~HttpRecorder() override;

    // Base URL such as "http://127.0.0.1:PORT/".
    QString baseUrl() const;
    quint16 port() const;

    void setResponse(const Response& response);
    void setHandler(Handler handler);

    const QList<Request>& requests() const { return received; }
    void clear() { received.clear(); }
    // Waits (processing events) until at least count requests arrived.
    bool waitForRequests(int count, int timeoutMs = 10000);

signals:
    void requestReceived(const HttpRecorder::Request& request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);

    QTcpServer* server;
    QHash<QTcpSocket*, QByteArray> buffers;
    QList<Request> received;
    Response fixed;
    Handler handler;
};
