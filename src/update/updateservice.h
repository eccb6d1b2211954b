// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QTimer;
class Updater;

// Keeps the program current: a silent check at start and every 12 hours,
// and a check whenever the user asks. Each check is an Updater of its own.
class UpdateService : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 12 * 60 * 60 * 1000;

    explicit UpdateService(QNetworkAccessManager* network, QObject* parent = nullptr);
    // A check still running when the program ends goes with it.
    ~UpdateService() override;

    // Starts the timer and runs the first silent check.
    void start();
    QTimer* timer() const { return updateTimer; }

public slots:
    void checkUpdates();
    void checkUpdatesSilent();

signals:
    void analyticsEvent(const QString& params);

private:
    void check(bool silent);

    QNetworkAccessManager* network;
    QTimer* updateTimer;
    QList<QPointer<Updater>> running;
};
