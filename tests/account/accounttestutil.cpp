// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounttestutil.h"

#include "appcloud.h"
#include "core/appsettings.h"
#include "testenv.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QJsonDocument>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace AccountTest {

void prepareProgram()
{
    AppCloud::prepareProgram();
    // A fixed installation id, so each run presents the same uuid to the server.
    AppSettings::setValue(Keys::uuid, QStringLiteral("{0e5c4c1a-1111-2222-3333-444455556666}"));
}

void startSignedOut()
{
    // The token is emptied while the user id and auth flag become "0".
    AppSettings::setValue(Keys::token, QString());
    AppSettings::setValue(Keys::userId, QStringLiteral("0"));
    AppSettings::setValue(Keys::isAuth, QStringLiteral("0"));
    AppSettings::setValue(Keys::language, QStringLiteral("en"));
}

bool Cloud::start()
{
    // On failure error() returns the process's own reason.
    if (!AppCloud::start(process)) {
        failure = process.error();
        return false;
    }
    return true;
}

bool Cloud::addUser(const QString& email, const QString& password, const QString& name)
{
    QProcess add;
    // Runs the same server program with its --data folder, so the account lands in the running
    // server's data.
    add.start(process.program(),
              {"user", "add", email, password, "--name", name, "--data", process.dataDir()});
    // After 30 s without finishing, or a nonzero exit, the command's standard error becomes the
    // failure.
    if (!add.waitForFinished(30000) || add.exitCode() != 0) {
        failure = QString::fromUtf8(add.readAllStandardError());
        return false;
    }
    return true;
}

QList<QJsonObject> Cloud::requests(const QString& path) const
{
    return process.requests(path);
}

bool Cloud::upload(const QString& token, const QString& userId)
{
    // The same temporary file is rewritten on each call.
    const QString file = QDir::tempPath() + QStringLiteral("/account-upload.txt");
    QFile f(file);
    // A file that cannot be written fails the upload before curl runs.
    if (!f.open(QIODevice::WriteOnly) || f.write("uploaded for the account test\n") <= 0)
        return false;
    f.close();
    QProcess curl;
    // "-F file=@path" sends the file as a multipart form field; -sS hides progress but keeps
    // errors, and --max-time stops curl after 20 s.
    curl.start(QStringLiteral("curl"), {"-sS", "--max-time", "20", "-F", "file=@" + file,
                                        baseUrl() + "api/upload.php?lang=en&ver=203&uuid=x&token=" +
                                            token + "&user_id=" + userId});
    // Success needs curl's exit 0 and the literal "success":"true" in its output.
    return curl.waitForFinished(30000) && curl.exitCode() == 0 &&
           curl.readAllStandardOutput().contains("\"success\":\"true\"");
}

QJsonObject Cloud::api(const QString& scriptAndQuery) const
{
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(
        manager.get(QNetworkRequest(QUrl(baseUrl() + "api/" + scriptAndQuery))));
    // After 20 s without a finished reply the result is an empty object, as it is for a reply that
    // is not a JSON object.
    if (!TestEnv::waitFor([&] { return reply->isFinished(); }, 20000))
        return {};
    return QJsonDocument::fromJson(reply->readAll()).object();
}

ModalWatcher::ModalWatcher(QObject* parent) : QObject(parent)
{
    // Polls every 20 ms.
    connect(&timer, &QTimer::timeout, this, &ModalWatcher::poll);
    // Return is pressed by a second xdotool only once the typing run has finished.
    connect(&typing, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this] {
        confirming.start(QStringLiteral("xdotool"), {"key", "Return"});
    });
    timer.start(20);
}

ModalWatcher::~ModalWatcher()
{
    // Our own xdotool runs end before their process objects go.
    typing.waitForFinished(5000);
    confirming.waitForFinished(5000);
}

void ModalWatcher::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A message box is recorded by its text and closed as Ok.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        messages.append(box->text());
        box->done(QMessageBox::Ok);
        return;
    }
    auto* prompt = qobject_cast<QInputDialog*>(modal);
    if (!prompt)
        return;
    // A prompt nobody can answer must not hold the test for ever.
    if (!promptSeen.isValid())
        promptSeen.start();
    if (promptSeen.hasExpired(20000)) {
        qWarning() << "ModalWatcher: giving up the prompt" << prompt->labelText();
        prompt->reject();
        return;
    }
    // Only one prompt is typed into per watcher, and only once it is the active window, so the
    // keystrokes land in it.
    if (typed || !prompt->isActiveWindow() || !textForPrompt)
        return;
    const QString text = textForPrompt();
    // A null text means "not yet": the next poll asks again; an empty but non-null text would be
    // typed.
    if (text.isNull())
        return;
    typed = true;
    promptTitles.append(prompt->windowTitle());
    promptLabels.append(prompt->labelText());
    // "type" takes every further argument as text: Return is a second run.
    typing.start(QStringLiteral("xdotool"), {"type", "--delay", "20", text});
}

} // namespace AccountTest
