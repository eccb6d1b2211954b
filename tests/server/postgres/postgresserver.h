// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

// A PostgreSQL 15 server of the test's own: a new cluster in a temporary
// folder, reachable only through a Unix socket in that folder, stopped and
// removed at the end. As root the cluster belongs to "nobody" (PostgreSQL
// refuses to run as root); otherwise to the user running the tests.
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Makes the cluster and starts the server; false with error() set.
    bool start();
    void stop();
    QString error() const { return error_; }

    // A postgresql:// address of one database of the server.
    QString url(const QString& database = QStringLiteral("postgres")) const;
    // A new empty database; its address.
    QString createDatabase(const QString& name);
    // Runs SQL without parameters through psql on the given database.
    bool psql(const QString& database, const QString& sql, QString* output = nullptr);

    static QString binDir();

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QTemporaryDir dir_;
    QString data_, socket_;
    bool running_ = false;
    QString error_;
};
