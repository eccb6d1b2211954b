// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloudserverprocess.h"

#include "procstatus.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <signal.h>

namespace {

// In a sanitizer build a report of the server's ends the test program: the
// server may have found it at exit, after every request was answered.
void failOnSanitizerReport(const QString& err)
{
    // A report in the server's stderr or in a command's stderr stops the whole test program
    // through qFatal, not just the current test.
    if (err.contains(QLatin1String("ERROR: AddressSanitizer")) ||
        err.contains(QLatin1String("ERROR: LeakSanitizer")) ||
        err.contains(QLatin1String("runtime error:")))
        qFatal("zorvane-cloud reported a fault:\n%s", qPrintable(err));
}

} // namespace

CloudServerProcess::CloudServerProcess() : program_(QStringLiteral(ZORVANE_CLOUD_BIN)) {}

CloudServerProcess::~CloudServerProcess()
{
    stop();
}

QString CloudServerProcess::dataDir() const
{
    // Without a set folder, data lives in "data" below the temporary folder owned by this object,
    // so it survives restarts and is removed only with the object.
    return dataDir_.isEmpty() ? dir_.path() + "/data" : dataDir_;
}

bool CloudServerProcess::start(const QStringList& extra)
{
    if (!QFileInfo(program_).isExecutable()) {
        error_ = program_ + QStringLiteral(" is not built");
        return false;
    }
    QDir().mkpath(dataDir());
    process_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORVANE_CLOUD_TEST_HOOKS", "1");
    process_->setProcessEnvironment(env);
    if (!stderrFile_.isEmpty())
        process_->setStandardErrorFile(stderrFile_);
    // listenPort_ is 0 except during restartOnSamePort, and port 0 lets the server pick a free
    // one.
    QStringList args = {"serve", "--listen", QStringLiteral("127.0.0.1:%1").arg(listenPort_),
                        "--data", dataDir()};
    args += extra;
    process_->start(program_, args);
    if (!process_->waitForStarted(5000)) {
        error_ = process_->errorString();
        return false;
    }
    // The first line names the port: "listening on http://127.0.0.1:PORT/".
    static const QRegularExpression listening("^listening on http://127\\.0\\.0\\.1:(\\d+)/\n");
    QByteArray out;
    const QDeadlineTimer deadline(15000);
    // Reads stdout until the first newline, the 15 s deadline or the server's exit, whichever
    // comes first.
    while (!out.contains('\n') && !deadline.hasExpired() &&
           process_->state() == QProcess::Running) {
        process_->waitForReadyRead(100);
        out += process_->readAllStandardOutput();
    }
    const auto m = listening.match(QString::fromUtf8(out));
    port_ = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (port_ > 0)
        return true;
    error_ = QStringLiteral("no listening line; output: ") + QString::fromUtf8(out) + stderrText();
    // A server that came up without the line is stopped here, which also runs the sanitizer check
    // on what it wrote to stderr.
    stop();
    return false;
}

void CloudServerProcess::stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_->processId()), SIGTERM);
        // SIGTERM first lets the server finish and write any sanitizer report at exit; only after
        // 10 s without an exit is it killed outright.
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    // With setStderrFile the channel goes to that file, so nothing is collected here.
    stderr_ += QString::fromUtf8(process_->readAllStandardError());
    failOnSanitizerReport(stderr_);
}

void CloudServerProcess::kill9()
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(process_->processId()), SIGKILL);
    process_->waitForFinished(5000);
}

bool CloudServerProcess::restart(const QStringList& extra)
{
    stop();
    return start(extra);
}

bool CloudServerProcess::restartOnSamePort(const QStringList& extra)
{
    // port_ is saved before stop() because start() overwrites it from the new listening line;
    // listenPort_ goes back to 0 afterwards so later restarts take a free port again.
    const int port = port_;
    stop();
    listenPort_ = port;
    const bool up = start(extra);
    listenPort_ = 0;
    return up;
}

qint64 CloudServerProcess::pid() const
{
    return process_ ? process_->processId() : 0;
}

QList<QJsonObject> CloudServerProcess::requests(const QString& path) const
{
    QList<QJsonObject> out;
    QFile log(dataDir() + QStringLiteral("/requests.log"));
    if (!log.open(QIODevice::ReadOnly))
        return out;
    // The whole log is read at each call; lines that do not parse to a non-empty object are
    // skipped.
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (!entry.isEmpty() && (path.isEmpty() || entry.value("path").toString() == path))
            out.append(entry);
    }
    return out;
}

int CloudServerProcess::requestCount(const QString& path, int status) const
{
    int n = 0;
    for (const QJsonObject& entry : requests(path))
        n += status == 0 || entry.value("status").toInt() == status;
    return n;
}

int CloudServerProcess::storedFileCount() const
{
    int n = 0;
    // Counts regular files in every subfolder of "files" below the data folder.
    QDirIterator it(dataDir() + QStringLiteral("/files"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

QString CloudServerProcess::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

QString CloudServerProcess::stderrText() const
{
    if (process_)
        stderr_ += QString::fromUtf8(process_->readAllStandardError());
    return stderr_;
}

CommandResult CloudServerProcess::command(const QStringList& args) const
{
    QProcess p;
    QStringList all = args;
    all << "--data" << dataDir();
    p.start(program_, all);
    CommandResult r;
    // A command that has not finished within 30 s gives exitCode -1 and empty output; a crash also
    // gives -1, but its output is still collected.
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    failOnSanitizerReport(r.err);
    return r;
}

int CloudServerProcess::parkedPolls() const
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", static_cast<quint16>(port_));
    if (!socket.waitForConnected(3000))
        return -1;
    // A raw HTTP request to the test hook path; "Connection: close" makes the server close the
    // socket, which ends the read loop before its 3 s idle limit.
    socket.write("GET /test/parked-polls HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(3000))
        answer += socket.readAll();
    const int body = answer.indexOf("\r\n\r\n");
    if (!answer.startsWith("HTTP/1.1 200") || body < 0)
        return -1;
    bool ok = false;
    // The body must be a bare integer; a refused connection, a status other than 200 or a body
    // that does not parse all give -1.
    const int n = answer.mid(body + 4).trimmed().toInt(&ok);
    return ok ? n : -1;
}

bool CloudServerProcess::waitForParkedPolls(int count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Polls every 20 ms; a -1 from a failed query counts as not yet reached for any count of 0
        // or more.
        if (parkedPolls() >= count)
            return true;
        QThread::msleep(20);
    }
    return false;
}

qint64 CloudServerProcess::procStatus(const char* field) const
{
    return ProcStatus::kb(field, pid());
}

qint64 CloudServerProcess::rssKb() const
{
    return procStatus("VmRSS:");
}

qint64 CloudServerProcess::peakRssKb() const
{
    return procStatus("VmHWM:");
}

bool CloudServerProcess::resetPeakRss() const
{
    QFile f(QStringLiteral("/proc/%1/clear_refs").arg(pid()));
    // Writing "5" to the Linux clear_refs file resets the process's peak resident size, so VmHWM
    // measures again from the current size.
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

QJsonObject CloudServerProcess::login(const QString& email, const QString& password,
                                      const QString& uuid) const
{
    const QByteArray pass =
        QCryptographicHash::hash((email + "vizovoz" + password).toUtf8(), QCryptographicHash::Md5)
            .toHex();
    QUrlQuery q;
    q.addQueryItem("email", QUrl::toPercentEncoding(email));
    q.addQueryItem("pass", pass);
    q.addQueryItem("ver", "203");
    q.addQueryItem("os", "Debian");
    q.addQueryItem("hostname", "pc");
    q.addQueryItem("lang", "en");
    q.addQueryItem("uuid", QUrl::toPercentEncoding(uuid));
    QUrl url(baseUrl() + "api/login.php");
    url.setQuery(q);
    QNetworkAccessManager network;
    // Uses its own network manager and event loop, so it can be called without the test's event
    // loop running; the reply is deleted before returning.
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    delete reply;
    return answer;
}
