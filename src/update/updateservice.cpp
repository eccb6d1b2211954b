// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/updateservice.h"

#include "update/updater.h"

#include <QTimer>

// The timer is this object's child, set to twelve hours. Nothing is checked until start() is
// called.
UpdateService::UpdateService(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), network(network), updateTimer(new QTimer(this))
{
    updateTimer->setInterval(intervalMs);
    connect(updateTimer, &QTimer::timeout, this, &UpdateService::checkUpdatesSilent);
}

// Updaters that already deleted themselves show up as null QPointers, and deleting null does
// nothing.
UpdateService::~UpdateService()
{
    for (const QPointer<Updater>& updater : qAsConst(running))
        delete updater.data();
}

void UpdateService::start()
{
    updateTimer->start();
    checkUpdatesSilent();
}

void UpdateService::checkUpdates()
{
    check(false);
    emit analyticsEvent(QStringLiteral("ec=Actions&ea=manualCheckUpdates"));
}

void UpdateService::checkUpdatesSilent()
{
    check(true);
}

void UpdateService::check(bool silent)
{
    auto* updater = new Updater(network, silent);
    // Dropping finished checks each time keeps the list from growing over a long run.
    running.removeAll(nullptr);
    running.append(updater);
    updater->checkForUpdate();
}
