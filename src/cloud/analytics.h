// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Usage hits for the analytics collector: a screen view at start and every
// five minutes, and one hit per tracked user action.
class Analytics : public QObject {
    Q_OBJECT
public:
    // Hits go through network (not owned).
    explicit Analytics(QNetworkAccessManager* network, QObject* parent = nullptr);

    // Creates the timer and sends the first hit.
    void start();
    // The form-encoded hit for params ("ec=..&ea=..[&el=..]" or empty).
    static QByteArray payload(const QString& params);

public slots:
    void requestAnalyticsView();
    void requestAnalyticsView(QString params);
    void receiveAnalyticsView(QNetworkReply* reply);

private:
    QNetworkAccessManager* manager = nullptr;
    QTimer* timer = nullptr;
};
