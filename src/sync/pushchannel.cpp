// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/pushchannel.h"
#include "core/jsontext.h"

#include "core/appsettings.h"
#include "core/dialogs.h"
#include "api/cloudapi.h"
#include "api/endpoints.h"
#include "core/networkcontext.h"
#include "core/shorttext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>

namespace {

const QString prefix = QStringLiteral("zorvane");

QString withoutBracesAndHyphens(QString text)
{
    return text.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('-'));
}

} // namespace

bool PushChannel::Commands::isEmpty() const
{
    return messageBox.isEmpty() && setClipboard.isEmpty() && trayIconMessage.isEmpty() &&
           logout.isEmpty();
}

PushChannel::PushChannel(NetworkContext* network, QObject* parent)
    : QObject(parent), network(network), nextPoll(new QTimer(this))
{
    nextPoll->setSingleShot(true);
    connect(nextPoll, &QTimer::timeout, this, &PushChannel::connectToRpl);
}

PushChannel::~PushChannel()
{
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

QString PushChannel::channelNames(const QString& token, const QString& userId, const QString& uuid)
{
    const bool signedIn = !token.isEmpty() && token != QLatin1String("0");
    QStringList names;
    names << prefix + (signedIn ? QStringLiteral("registerUser") : QStringLiteral("anonymousUser"))
          << prefix + uuid;
    if (signedIn)
        names << prefix + userId + token;
    return withoutBracesAndHyphens(names.join(QLatin1Char(',')));
}

PushChannel::Commands PushChannel::parseAnswer(const QByteArray& body)
{
    const QByteArray text = Endpoints::upToNul(body);
    if (text.isEmpty())
        return {};
    const QJsonObject data = JsonText::parse(text)
                                 .array()
                                 .at(0)
                                 .toObject()
                                 .value(QStringLiteral("data"))
                                 .toObject();
    const auto member = [&](const char* name) {
        return data.value(QLatin1String(name)).toString();
    };
    return {member("MessageBox"), member("SetClipboard"), member("trayIconMessage"),
            member("logout")};
}

void PushChannel::connectToRpl()
{
    if (reply)
        return;
    nextPoll->stop();
    const QString channels =
        channelNames(Endpoints::token(), Endpoints::userId(), Endpoints::uuid());
    // Below 2^31, as the number always was.
    const quint32 random = QRandomGenerator::global()->bounded(2147483647u);
    // A manager of its own: the poll that is always open keeps one of its
    // connections to the host, which the other requests then need not share.
    if (!pollNetwork)
        pollNetwork = new QNetworkAccessManager(this);
    pollAge.start();
    reply = CloudApi(pollNetwork).pushPoll(channels, random);
    QNetworkReply* sent = reply;
    connect(sent, &QNetworkReply::finished, this, [this, sent] { dataFromRpl(sent); });
}

void PushChannel::dataFromRpl(QNetworkReply* answer)
{
    if (answer == reply)
        reply = nullptr;
    answer->deleteLater();
    // Any failed poll means offline, a server error status included; a poll
    // cancelled by anyone but the program's end (which disconnects first) is
    // retried the same way, so the loop never stops by itself.
    if (answer->error() != QNetworkReply::NoError) {
        network->reportAccessible(false);
        scheduleNext(retryMs);
        return;
    }
    network->reportAccessible(true);
    const bool quick = pollAge.elapsed() < quickAnswerMs;
    const Commands commands = parseAnswer(answer->readAll());
    // Decided before the commands run: a message box holds the next poll
    // until it is closed.
    const int delayMs = idleDelayMs(quick && commands.isEmpty());
    carryOut(commands);
    scheduleNext(delayMs);
}

int PushChannel::idleDelayMs(bool quickIdleAnswer)
{
    // A held poll or a command is the server working as it should; a run of
    // instant empty answers (a server or proxy that does not hold polls)
    // would otherwise become a flood of requests.
    quickIdleAnswers = quickIdleAnswer ? quickIdleAnswers + 1 : 0;
    if (quickIdleAnswers < idleLimit)
        return 0;
    const int doublings = qMin(quickIdleAnswers - idleLimit, 5);
    return qMin(firstBackoffMs << doublings, maxBackoffMs);
}

void PushChannel::carryOut(const Commands& commands)
{
    // However long the text, only its start is laid out.
    if (!commands.messageBox.isEmpty())
        Dialogs::message(nullptr, QMessageBox::Information, QString(),
                         ShortText::forMessageBox(commands.messageBox), QMessageBox::Ok,
                         Qt::PlainText);
    if (!commands.setClipboard.isEmpty())
        emit clipboardTextReceived(commands.setClipboard);
    if (!commands.trayIconMessage.isEmpty())
        emit trayMessageReceived(commands.trayIconMessage);
    if (!commands.logout.isEmpty()) {
        AppSettings::clearLogin();
        emit loggedOut();
    }
}

void PushChannel::scheduleNext(int delayMs)
{
    pendingDelayMs = delayMs;
    nextPoll->start(delayMs);
}
