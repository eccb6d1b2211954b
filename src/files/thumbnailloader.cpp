// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/thumbnailloader.h"

#include "api/cloudapi.h"
#include "files/imagelabel.h"

#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>

ThumbnailLoader::ThumbnailLoader(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), network(network),
      movie(new QMovie(QStringLiteral(":/loading.gif"), {}, this))
{
    // With CacheAll, the animation's frames are kept once decoded, and every label shares this
    // single movie.
    movie->setCacheMode(QMovie::CacheAll);
}

ThumbnailLoader::~ThumbnailLoader()
{
    // Cancelling here stops any reply from calling finished on a destroyed loader.
    cancelAll();
}

void ThumbnailLoader::request(ImageLabel* label, const QUrl& url)
{
    // The job starts immediately if fewer than maxInFlight requests are running. Otherwise it
    // waits its turn.
    waiting.append({label, url});
    startNext();
}

void ThumbnailLoader::cancelAll()
{
    waiting.clear();
    // The list is copied and cleared first. Each reply is disconnected before it is aborted, so
    // the finished emitted by abort never reaches finished().
    const QList<QPointer<QNetworkReply>> replies = running;
    running.clear();
    for (QNetworkReply* reply : replies) {
        if (!reply)
            continue;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void ThumbnailLoader::startNext()
{
    // For example, with a limit of 6 and 10 jobs queued, 6 requests start and 4 wait. Each
    // completion then starts one more.
    while (running.size() < maxInFlight && !waiting.isEmpty()) {
        const Job job = waiting.takeFirst();
        // A card removed while it waited costs no request.
        if (!job.label)
            continue;
        QNetworkReply* reply = CloudApi(network).fetch(job.url);
        running.append(reply);
        peak = qMax(peak, running.size());
        const QPointer<ImageLabel> label = job.label;
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, label] { finished(reply, label); });
    }
    // idle is also emitted when every queued job belonged to a label that was already deleted.
    if (running.isEmpty() && waiting.isEmpty())
        emit idle();
}

void ThumbnailLoader::finished(QNetworkReply* reply, const QPointer<ImageLabel>& label)
{
    // The slot is freed before the label runs, so the startNext below can fill it.
    running.removeOne(reply);
    // A null label means its card was deleted. The reply is still released.
    if (label)
        label->loadImageFinished(reply);
    reply->deleteLater();
    startNext();
}
