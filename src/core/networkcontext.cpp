// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkcontext.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

NetworkContext::NetworkContext(QObject* parent)
    : QObject(parent), network(new QNetworkAccessManager(this))
{
    connect(network, &QNetworkAccessManager::finished, this, &NetworkContext::replyFinished);
}

bool NetworkContext::isConnectionFailure(const QNetworkReply* reply)
{
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

void NetworkContext::replyFinished(QNetworkReply* reply)
{
    // A request given up by its sender says nothing about the network.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return;
    reportAccessible(!isConnectionFailure(reply));
}

void NetworkContext::reportAccessible(bool reached)
{
    if (reached == accessible)
        return;
    accessible = reached;
    emit accessibilityChanged(accessible);
}
