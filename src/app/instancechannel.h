// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalSocket;

// Lets a later start of the program hand a command ("capture-region") to
// the instance already running for this user, over a local socket in the
// user's runtime folder that only the user can reach. A capture job
// ("capture" and its arguments) waits on the socket for its answer: an exit
// status and what the job printed (or its error).
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);

    // Hands command to the running instance; false when none answers.
    static bool send(const QString& command);
    // Hands a capture job to the running instance and waits for its end;
    // its exit status with what it printed in *output (the error text for
    // status 2), or -1 when no instance answers.
    static int sendJob(const QStringList& args, QByteArray* output);
    // Starts taking commands; false when another instance already does.
    bool listen();
    // Answers job id and closes its connection.
    void reply(quint64 id, int status, const QByteArray& output);

signals:
    void commandReceived(const QString& command);
    // args as typed in folder (the root for arguments already made absolute).
    void jobReceived(quint64 id, const QStringList& args, const QString& folder);

private:
    // Empty when the socket's folder is refused (why says so).
    static QString socketPath(QString* why = nullptr);
    void readCommand();

    void readLine(QLocalSocket* socket);

    QLocalServer server;
    QHash<quint64, QPointer<QLocalSocket>> jobs;
    quint64 lastJob = 0;
};
