// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

// Keeps pictures in the capture history on a thread of its own, one after
// the other in the order they came: encoding and writing a 4K picture takes
// a few hundred milliseconds the tray and the editor would otherwise wait.
class HistoryWriter : public QObject {
    Q_OBJECT
public:
    explicit HistoryWriter(QObject* parent = nullptr);
    // Waits for every write still queued.
    ~HistoryWriter() override;

    // The record's id once written (empty when the history is off or the
    // write failed). png is the picture already encoded, where it was.
    QFuture<QString> add(const QImage& picture, const QString& destination,
                         const QString& savedPath = QString(),
                         const QByteArray& project = QByteArray(),
                         const QByteArray& png = QByteArray());
    // Gives the record the upload's link once the record is written.
    void setLink(const QFuture<QString>& record, const QString& link);
    // A record already written, for setLink.
    static QFuture<QString> written(const QString& id);
    // Blocks until every queued write is done.
    void waitForDone();

signals:
    // A record was written or changed.
    void changed();

private:
    void announce(const QFuture<QString>& done);

    QThreadPool pool;
};
