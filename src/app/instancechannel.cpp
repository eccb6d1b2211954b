// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instancechannel.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {
constexpr int timeoutMs = 2000;
constexpr qint64 maxCommand = 64;
} // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent)
{
    server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server, &QLocalServer::newConnection, this, &InstanceChannel::readCommand);
}

QString InstanceChannel::socketPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/zorvane-%1.socket").arg(getuid());
}

bool InstanceChannel::send(const QString& command)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(command.toUtf8() + '\n');
    return socket.waitForBytesWritten(timeoutMs);
}

bool InstanceChannel::listen()
{
    const QString path = socketPath();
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
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > maxCommand)
                    socket->abort();
                return;
            }
            const QString command = QString::fromUtf8(socket->readLine(maxCommand)).trimmed();
            socket->disconnectFromServer();
            emit commandReceived(command);
        });
    }
}
