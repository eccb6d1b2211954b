// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fakebrowser.h"

#include "cloudserverprocess.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <functional>

class QInputDialog;

// What the account and settings tests share: our cloud server with its
// accounts, a browser stand-in and a hand for real modal dialogs.
namespace AccountTest {

// Version, installation id and tray-style quitting as the program sets them.
void prepareProgram();
// Never signed in, English: where each test starts.
void startSignedOut();

// A zorvane-cloud on loopback with a data folder of its own; the app's
// endpoint settings point at it once started.
class Cloud {
public:
    bool start();
    QString error() const { return failure; }
    QString baseUrl() const { return process.baseUrl(); }
    // `zorvane-cloud user add`; false (with error()) when refused.
    bool addUser(const QString& email, const QString& password, const QString& name);
    // The request log, one object per request; path as sent.
    QList<QJsonObject> requests(const QString& path = QString()) const;
    // Uploads a small file as the signed-in user of token (curl).
    bool upload(const QString& token, const QString& userId);
    // GET of an API script; the decoded JSON reply.
    QJsonObject api(const QString& scriptAndQuery) const;

private:
    CloudServerProcess process;
    QString failure;
};

// Deals with real modal dialogs from a timer, so it works inside their own
// event loops: message boxes are read and confirmed, and the first text
// prompt gets the text from textForPrompt (typed with xdotool as a person
// would) once it returns a non-null text.
class ModalWatcher : public QObject {
    Q_OBJECT
public:
    explicit ModalWatcher(QObject* parent = nullptr);
    ~ModalWatcher() override;
    std::function<QString()> textForPrompt;
    QStringList messages;
    QStringList promptLabels;
    QStringList promptTitles;

private:
    void poll();
    QTimer timer;
    QProcess typing;
    QProcess confirming;
    QElapsedTimer promptSeen;
    bool typed = false;
};

} // namespace AccountTest
