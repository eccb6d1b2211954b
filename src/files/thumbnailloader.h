// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class ImageLabel;
class QMovie;
class QNetworkAccessManager;
class QNetworkReply;

// Fetches the thumbnails of a window's cards through the shared network
// manager, a few at a time (as browsers do per host), so a thousand cards
// never open a thousand requests at once. It also owns the one loading
// animation that every card shows until its picture arrives.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultMaxInFlight = 6;

    // network is not owned.
    explicit ThumbnailLoader(QNetworkAccessManager* network, QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    void setMaxInFlight(int count) { maxInFlight = qMax(1, count); }
    // Queues the picture at url for label; the label gets the finished reply.
    void request(ImageLabel* label, const QUrl& url);
    // Drops the queue and aborts the requests in flight (the cards are going).
    void cancelAll();

    QMovie* loadingMovie() const { return movie; }
    int inFlight() const { return running.size(); }
    int queued() const { return waiting.size(); }
    // The most requests in flight at once since construction.
    int peakInFlight() const { return peak; }

signals:
    // Sent when nothing is queued or in flight any more.
    void idle();

private:
    struct Job {
        QPointer<ImageLabel> label;
        QUrl url;
    };
    void startNext();
    void finished(QNetworkReply* reply, const QPointer<ImageLabel>& label);

    QNetworkAccessManager* network;
    QMovie* movie;
    QList<Job> waiting;
    QList<QPointer<QNetworkReply>> running;
    int maxInFlight = defaultMaxInFlight;
    int peak = 0;
};
