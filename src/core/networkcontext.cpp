// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/networkcontext.h"

#include "core/appsettings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QtDebug>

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

NetworkContext::NetworkContext(QObject* parent) : QObject(parent), network(makeManager(this))
{
    trustExtraAuthorities();
    connect(network, &QNetworkAccessManager::finished, this, &NetworkContext::replyFinished);
}

bool NetworkContext::trustExtraAuthorities()
{
    const QString path = AppSettings::text(Keys::caFile);
    if (path.isEmpty())
        return true;
    const QList<QSslCertificate> extra =
        QSslCertificate::fromPath(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    if (extra.isEmpty()) {
        qWarning("ca_file %s holds no certificate", qPrintable(path));
        return false;
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = config.caCertificates();
    // Each certificate once, however often this runs.
    bool added = false;
    for (const QSslCertificate& certificate : extra)
        if (!authorities.contains(certificate)) {
            authorities.append(certificate);
            added = true;
        }
    if (added) {
        config.setCaCertificates(authorities);
        QSslConfiguration::setDefaultConfiguration(config);
    }
    return true;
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
