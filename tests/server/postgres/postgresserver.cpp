// SPDX-License-Identifier: GPL-3.0-or-later
#include "postgresserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <pwd.h>
#include <unistd.h>

namespace {

// Name of the cluster's superuser. initdb creates it through -U and url() puts it in every
// address, so both always name the same role.
const char kSuperuser[] = "zorvane";
// Generous: a loaded machine running the sanitized suite beside.
const int kCommandMs = 120000;

// Compares the effective user id, so it also holds when a set-uid program runs the tests.
bool asRoot()
{
    return ::geteuid() == 0;
}

// Makes the "nobody" account the owner of path, both user and group. False when that account does
// not exist or chown fails.
bool giveToNobody(const QString& path)
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody && ::chown(QFile::encodeName(path).constData(), nobody->pw_uid,
                             nobody->pw_gid) == 0;
}

} // namespace

// Under /tmp, not $TMPDIR: "nobody" must reach the folder, and the socket's
// path must stay short.
PostgresServer::PostgresServer() : dir_(QStringLiteral("/tmp/zorvane-pg-XXXXXX"))
{
    data_ = dir_.path() + QStringLiteral("/data");
    socket_ = dir_.path() + QStringLiteral("/socket");
}

PostgresServer::~PostgresServer()
{
    stop();
}

QString PostgresServer::binDir()
{
    const QByteArray env = qgetenv("ZORVANE_PG_BINDIR");
    return env.isEmpty() ? QStringLiteral("/usr/lib/postgresql/15/bin") : QString::fromLocal8Bit(env);
}

// Runs a tool by its bare name from binDir(), or any program given with a path, in the temporary
// folder with stderr merged into the captured text. As root it runs through runuser as "nobody",
// the owner of the cluster's folders. On a timeout, crash or nonzero exit it returns false and
// sets error_ to the program name plus its output.
bool PostgresServer::run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A name containing a slash is used as is. For example "initdb" becomes binDir() + "/initdb".
    const QString path = program.contains('/') ? program : binDir() + '/' + program;
    if (asRoot())
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), path} +
                          arguments);
    else
        process.start(path, arguments);
    const bool finished = process.waitForFinished(kCommandMs);
    // The output is read before the result is checked, so a failure's error_ and output still
    // carry what the tool printed.
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = text;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ = program + QStringLiteral(" failed: ") + text;
        // Only a process still running after kCommandMs needs killing, because a failed or crashed
        // one has already ended.
        if (!finished)
            process.kill();
        return false;
    }
    return true;
}

bool PostgresServer::start()
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    if (!QFile::exists(binDir() + QStringLiteral("/initdb"))) {
        error_ = QStringLiteral("PostgreSQL 15 is not installed (") + binDir() + ')';
        return false;
    }
    QDir().mkpath(data_);
    QDir().mkpath(socket_);
    // Read and search rights for group and others on the top folder let "nobody" reach data and
    // socket below it when root owns that folder.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup);
    // Only needed as root. Otherwise the folders already belong to the user running the tests.
    if (asRoot() && (!giveToNobody(data_) || !giveToNobody(socket_))) {
        error_ = QStringLiteral("cannot give the cluster's folders to nobody");
        return false;
    }
    // Trust authentication is what lets url() and psql() connect with no password.
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), data_, QStringLiteral("-U"), QString::fromLatin1(kSuperuser),
              QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--no-locale"), QStringLiteral("--no-sync")}))
        return false;
    // Only the socket; fsync off: the cluster is thrown away at the end.
    const QString options = QStringLiteral("-c listen_addresses='' -k ") + socket_ +
                            QStringLiteral(" -c fsync=off -c synchronous_commit=off"
                                           " -c full_page_writes=off -c max_connections=200");
    // With -w and -t 120, pg_ctl waits up to 120 seconds for the server to accept connections, so
    // start() returns only once the server is usable.
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), data_, QStringLiteral("-l"), data_ + QStringLiteral("/server.log"),
              QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-t"),
              QStringLiteral("120"), QStringLiteral("start")}))
        return false;
    // Set only after pg_ctl succeeds, so stop() and the destructor leave a never-started cluster
    // alone.
    running_ = true;
    return true;
}

void PostgresServer::stop()
{
    if (!running_)
        return;
    // Cleared before the stop command runs, so a failed stop is not tried a second time from the
    // destructor. Its result is ignored.
    running_ = false;
    run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data_, QStringLiteral("-m"),
                                   QStringLiteral("immediate"), QStringLiteral("-w"),
                                   QStringLiteral("stop")});
}

QString PostgresServer::url(const QString& database) const
{
    return QStringLiteral("postgresql://") + QString::fromLatin1(kSuperuser) + QStringLiteral("@/") +
           database + QStringLiteral("?host=") + socket_;
}

bool PostgresServer::psql(const QString& database, const QString& sql, QString* output)
{
    // -X skips any psqlrc and -A -t print bare rows. ON_ERROR_STOP turns an SQL error into a
    // nonzero exit, which run() reports as false.
    return run(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
                url(database), QStringLiteral("-c"), sql},
               output);
}

QString PostgresServer::createDatabase(const QString& name)
{
    // The name is pasted into the statement unquoted, so it must be a plain identifier. An empty
    // QString means failure, with error() set.
    if (!psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE ") + name))
        return QString();
    return url(name);
}
