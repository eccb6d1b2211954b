// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/historywriter.h"

#include "core/capturehistory.h"
#include "core/settingsstore.h"

#include <QFutureWatcher>
#include <QtConcurrent>

HistoryWriter::HistoryWriter(QObject* parent) : QObject(parent)
{
    // One writer: records keep their order and a later change (a link)
    // finds its record written.
    pool.setMaxThreadCount(1);
    // A negative timeout keeps the one worker thread alive between writes instead of letting it
    // expire.
    pool.setExpiryTimeout(-1);
}

HistoryWriter::~HistoryWriter()
{
    // Queued writes finish before the pool and this object go away.
    pool.waitForDone();
}

QFuture<QString> HistoryWriter::add(const QImage& picture, const QString& destination,
                                    const QString& savedPath, const QByteArray& project,
                                    const QByteArray& png)
{
    // Settings live on this thread: read here, not in the worker.
    const int limit = SettingsStore::instance().number(Keys::historySize);
    // [=] copies the picture, the strings, the byte arrays and limit into the task, so the
    // caller's objects may change or go right after the call.
    const QFuture<QString> done = QtConcurrent::run(&pool, [=] {
        return CaptureHistory::add(limit, picture, destination, savedPath, project, png);
    });
    announce(done);
    return done;
}

void HistoryWriter::setLink(const QFuture<QString>& record, const QString& link)
{
    const QFuture<QString> done = QtConcurrent::run(&pool, [record, link] {
        // Blocks this worker until the record's future has its id; an empty id (history off or a
        // failed write) skips the link.
        const QString id = record.result();
        return !id.isEmpty() && CaptureHistory::setLink(id, link) ? id : QString();
    });
    announce(done);
}

QFuture<QString> HistoryWriter::written(const QString& id)
{
    // Builds a future that is already finished and holds id, so setLink's result() returns at
    // once.
    QFutureInterface<QString> ready;
    ready.reportStarted();
    ready.reportResult(id);
    ready.reportFinished();
    return ready.future();
}

void HistoryWriter::waitForDone()
{
    pool.waitForDone();
}

void HistoryWriter::announce(const QFuture<QString>& done)
{
    // The watcher is a child of this object and deletes itself after finishing; changed() is
    // emitted on this object's thread.
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        emit changed();
    });
    watcher->setFuture(done);
}
