// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QUrl>

class NetworkContext;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The cloud's way to reach a running program: one long poll at a time to the
// push server, naming the channels this installation (and, signed in, this
// user's device) listens on. The server answers when it has a command or
// gives up; the next poll opens at once. Failed polls are retried every
// 3 s and show the program offline until a poll is answered again.
class PushChannel : public QObject {
    Q_OBJECT
public:
    // The commands one answer carries; an empty text means none.
    struct Commands {
        QString messageBox;
        QString setClipboard;
        QString trayIconMessage;
        QString logout;
        bool isEmpty() const;
    };

    static constexpr int retryMs = 3000;
    // Answers without a command that come back this fast count as idle;
    // after idleLimit of them in a row the next polls wait, from
    // firstBackoffMs doubling up to maxBackoffMs.
    static constexpr int quickAnswerMs = 1000;
    static constexpr int idleLimit = 3;
    static constexpr int firstBackoffMs = 1000;
    static constexpr int maxBackoffMs = 30000;

    // network is told whether the cloud can be reached.
    explicit PushChannel(NetworkContext* network, QObject* parent = nullptr);
    ~PushChannel() override;

    // The channels to listen on, for the stored sign-in and installation id,
    // braces and hyphens removed.
    static QString channelNames(const QString& token, const QString& userId, const QString& uuid);
    // The first answer object's "data" commands (none for anything else).
    static Commands parseAnswer(const QByteArray& body);

    bool isPolling() const { return !reply.isNull(); }
    // Wait before the next poll, as decided by the last answer.
    int nextDelayMs() const { return pendingDelayMs; }

public slots:
    // Opens a poll unless one is open.
    void connectToRpl();
    void dataFromRpl(QNetworkReply* answer);

signals:
    // "SetClipboard": text for the clipboard.
    void clipboardTextReceived(const QString& text);
    // "trayIconMessage": text for a tray notification.
    void trayMessageReceived(const QString& text);
    // "logout": the stored sign-in was cleared.
    void loggedOut();

private:
    void carryOut(const Commands& commands);
    void scheduleNext(int delayMs);
    int idleDelayMs(bool quickIdleAnswer);

    NetworkContext* network; // told whether the polls reach the server
    QNetworkAccessManager* pollNetwork = nullptr;
    QPointer<QNetworkReply> reply;
    QTimer* nextPoll;
    QElapsedTimer pollAge;
    int quickIdleAnswers = 0;
    int pendingDelayMs = 0;
};
