// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// Lets a later start of the program hand a command ("capture-region") to
// the instance already running for this user, over a local socket in the
// user's runtime folder that only the user can reach.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);

    // Hands command to the running instance; false when none answers.
    static bool send(const QString& command);
    // Starts taking commands; false when another instance already does.
    bool listen();

signals:
    void commandReceived(const QString& command);

private:
    static QString socketPath();
    void readCommand();

    QLocalServer server;
};
