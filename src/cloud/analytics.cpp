// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/analytics.h"

#include "core/appsettings.h"
#include "api/cloudapi.h"
#include "api/endpoints.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

Analytics::Analytics(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), manager(network)
{
}

void Analytics::start()
{
    timer = new QTimer(this);
    // qOverload<> picks the argument-less overload, since timeout() carries no argument; the timer
    // fires every 300000 ms, five minutes.
    connect(timer, &QTimer::timeout, this, qOverload<>(&Analytics::requestAnalyticsView));
    timer->start(300000);
    // The first screen view goes out at once rather than after the first five minutes.
    requestAnalyticsView();
}

QByteArray Analytics::payload(const QString& params)
{
    // With no primary screen the rect stays null, so the resolution is sent as "0x0".
    QRect screen;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry();
    const QString place = QStringLiteral("Zorvane Desktop on ") + QSysInfo::prettyProductName() +
                          QStringLiteral(" (") + QSysInfo::currentCpuArchitecture() +
                          QStringLiteral(")");
    QString body = QStringLiteral("v=1");
    body += QStringLiteral("&t=screenview");
    body += QStringLiteral("&tid=") + AppSettings::text(Keys::analyticsTrackingId);
    body += QStringLiteral("&cid=") + AppSettings::text(Keys::uuid);
    body += QStringLiteral("&dp=") + place;
    body += QStringLiteral("&cd=") + place;
    body += QStringLiteral("&ul=") + QLocale::system().name();
    body += QStringLiteral("&sr=") + QString::number(screen.width()) + QLatin1Char('x') +
            QString::number(screen.height());
    body += QStringLiteral("&an=Zorvane");
    body += QStringLiteral("&av=") + QCoreApplication::applicationVersion();
    // Only a non-empty params adds the event part, e.g. "ec=menu&ea=open" is appended after
    // "&t=event&" behind the screen-view fields.
    if (params != QString())
        body += QStringLiteral("&t=event&") + params;
    return Endpoints::upToNul(body.toUtf8());
}

void Analytics::requestAnalyticsView()
{
    requestAnalyticsView(QString());
}

void Analytics::requestAnalyticsView(QString params)
{
    // The user's switch: nothing at all is sent while it is off.
    if (!AppSettings::value(Keys::sendStatistics).toBool())
        return;
    // The switch is read on every call, so the timer keeps running and hits resume as soon as it
    // is turned on again.
    QNetworkReply* reply = CloudApi(manager).sendAnalytics(payload(params));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { receiveAnalyticsView(reply); });
}

void Analytics::receiveAnalyticsView(QNetworkReply* reply)
{
    // deleteLater, not delete: the reply is still inside its own finished() emission when this
    // runs.
    reply->deleteLater();
}
