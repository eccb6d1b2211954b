// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instancechannel.h"
#include "core/instancesocket.h"
#include "core/jsontext.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocalSocket>

namespace {
// Limits connecting and writing only; sendJob waits for a job's answer with no limit.
constexpr int timeoutMs = 2000;
// A capture job carries a file path.
constexpr qint64 maxCommand = 8192;
const QByteArray jobPrefix = QByteArrayLiteral("capture ");
// A job as typed in a folder: "capture-in" and a JSON array of the folder
// and the arguments; the instance reads the arguments as that folder would.
const QByteArray jobInPrefix = QByteArrayLiteral("capture-in ");
} // namespace

// Only the user who runs the program may connect to the socket.
InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent)
{
    server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server, &QLocalServer::newConnection, this, &InstanceChannel::readCommand);
}

QString InstanceChannel::socketPath(QString* why)
{
    std::string reason;
    const QString path = QString::fromStdString(InstanceSocket::path(&reason));
    if (why)
        *why = QString::fromStdString(reason);
    return path;
}

// Sends one UTF-8 line ended by '\n'. It returns true once the bytes are written; no answer is
// read.
bool InstanceChannel::send(const QString& command)
{
    const QString path = socketPath();
    QLocalSocket socket;
    if (path.isEmpty())
        return false;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(command.toUtf8() + '\n');
    return socket.waitForBytesWritten(timeoutMs);
}

// The arguments go as a compact JSON array after "capture ", on one line.
int InstanceChannel::sendJob(const QStringList& args, QByteArray* output)
{
    const QString path = socketPath();
    QLocalSocket socket;
    if (path.isEmpty())
        return -1;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return -1;
    socket.write(jobPrefix +
                 QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact) +
                 '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return -1;
    // "<status> <length>" and a line end, then length bytes. The job takes
    // as long as the user does.
    QByteArray received;
    // status and length stay -1 until the header line is read; headerEnd is the index of its '\n'.
    int status = -1;
    qint64 length = -1;
    qint64 headerEnd = -1;
    while (true) {
        received += socket.readAll();
        // The header is parsed once, at the first '\n'. For example, "0 12\n" and then 12 bytes
        // gives status 0 and those 12 bytes in *output.
        if (headerEnd < 0 && (headerEnd = received.indexOf('\n')) >= 0) {
            long long answered = -1;
            // A header that cannot be read ends the wait with status 2.
            if (!InstanceSocket::readAnswerHeader(received.left(headerEnd).toStdString(),
                                                  size_t(headerEnd), &status, &answered))
                break;
            length = answered;
        }
        // The body is complete once the bytes after the '\n' reach length; mid takes exactly
        // length bytes and ignores anything more.
        if (headerEnd >= 0 && received.size() - headerEnd - 1 >= length) {
            *output = received.mid(headerEnd + 1, length);
            return status;
        }
        // Once the connection ends, bytes still buffered are read before giving up.
        if (socket.state() != QLocalSocket::ConnectedState || !socket.waitForReadyRead(-1)) {
            if (socket.bytesAvailable() > 0)
                continue;
            break;
        }
    }
    *output = QCoreApplication::translate("CaptureCommand", "the running Zorvane gave no answer")
                  .toUtf8();
    // Status 2 with the error text, the same form as a job's own error.
    return 2;
}

void InstanceChannel::reply(quint64 id, int status, const QByteArray& output)
{
    // take removes the id, so a second reply for it does nothing. The QPointer is null when the
    // client left, because its socket was deleted on disconnect.
    const QPointer<QLocalSocket> socket = jobs.take(id);
    if (!socket)
        return;
    socket->write(QByteArray::fromStdString(
        InstanceSocket::answerHeader(status, static_cast<unsigned long long>(output.size()))));
    socket->write(output);
    // Closes once everything is written.
    socket->disconnectFromServer();
}

bool InstanceChannel::listen()
{
    QString why;
    const QString path = socketPath(&why);
    if (path.isEmpty()) {
        // The program runs on; a later start cannot hand it anything.
        qWarning("zorvane: no instance socket: %s", qPrintable(why));
        return false;
    }
    // If listen fails, the probe tells a live instance apart from a stale file. A connection means
    // another instance answers; otherwise the file is removed and listen is tried once more.
    if (server.listen(path))
        return true;
    // A socket file left by an instance that ended without closing it.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(timeoutMs))
        return false;
    QLocalServer::removeServer(path);
    return server.listen(path);
}

void InstanceChannel::readCommand()
{
    while (QLocalSocket* socket = server.nextPendingConnection()) {
        // A socket is deleted after it disconnects, jobs' sockets too; reply checks for that.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLine(socket); });
    }
}

void InstanceChannel::readLine(QLocalSocket* socket)
{
    // The property marks a socket whose job is running.
    if (socket->property("zorvaneJob").isValid())
        return; // the job is running; nothing more is read
    if (!socket->canReadLine()) {
        // More than maxCommand bytes without a line end aborts the connection.
        if (socket->bytesAvailable() > maxCommand)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(maxCommand).trimmed();
    const bool typedIn = line.startsWith(jobInPrefix);
    // Any other line is a plain command. The connection is closed before the text is emitted.
    if (!typedIn && !line.startsWith(jobPrefix)) {
        socket->disconnectFromServer();
        emit commandReceived(QString::fromUtf8(line));
        return;
    }
    // A document that is not an array gives no words; a value that is not a string becomes an
    // empty word.
    const QJsonDocument args =
        JsonText::parse(line.mid(typedIn ? jobInPrefix.size() : jobPrefix.size()));
    QStringList words;
    for (const QJsonValue& word : args.array())
        words << word.toString();
    QString folder = QDir::rootPath();
    if (typedIn) {
        // For "capture-in" the first word is the folder. An empty list gives an empty folder,
        // which is not absolute, so the connection is aborted.
        folder = words.isEmpty() ? QString() : words.takeFirst();
        if (!QDir::isAbsolutePath(folder)) {
            socket->abort();
            return;
        }
    }
    // Ids start at 1. The socket stays in jobs until reply.
    const quint64 id = ++lastJob;
    socket->setProperty("zorvaneJob", id);
    jobs.insert(id, socket);
    emit jobReceived(id, words, folder);
}
