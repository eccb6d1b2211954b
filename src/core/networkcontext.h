// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QNetworkAccessManager;
class QNetworkReply;

// The process's one connection to the network: every cloud request goes
// through its manager. It also tells whether the cloud can be reached, judged
// from how the requests end: a reply that reached a server (whatever its
// status) means online, a reply that could not connect means offline.
class NetworkContext : public QObject {
    Q_OBJECT
public:
    explicit NetworkContext(QObject* parent = nullptr);

    // Adds the certificate authorities of the "ca_file" setting to those
    // every HTTPS request of the process trusts; false when the file is set
    // but holds no certificate.
    static bool trustExtraAuthorities();

    QNetworkAccessManager* manager() const { return network; }
    bool isAccessible() const { return accessible; }

    // For requests that do not go through this manager: their sender
    // judges them and tells the outcome here.
    void reportAccessible(bool reached);

    // Whether the reply's outcome says the server could not be reached.
    static bool isConnectionFailure(const QNetworkReply* reply);

signals:
    // Sent on every change between reachable and unreachable.
    void accessibilityChanged(bool accessible);

private:
    void replyFinished(QNetworkReply* reply);

    QNetworkAccessManager* network;
    bool accessible = true;
};
