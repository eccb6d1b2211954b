// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkcontext.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// The first manager also starts Qt's bearer management, which loads plugins
// that ask the desktop's network daemons over D-Bus which connections exist.
// Reachability here comes from how replies end, so none is loaded: no plugin
// directory is visible while the manager is made. This keeps about 0.7 MB off
// the idle program and the bearer engines' known false "network session"
// failures away from its requests.
QNetworkAccessManager* makeManager(QObject* parent)
{
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto* m = new QNetworkAccessManager(parent);
    QCoreApplication::setLibraryPaths(paths);
    return m;
}

} // namespace

NetworkContext::NetworkContext(QObject* parent)
    : QObject(parent), network(makeManager(this))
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
