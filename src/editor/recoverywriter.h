// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>

// Writes files that must never be found half-written, on a thread of its
// own and one job after the other in the order asked: the bytes go to a
// temporary file beside the target (owner-only), reach the disk, and then
// take the target's name in one rename. A removal asked after a write runs
// after it, so a picture that left is never written back.
class RecoveryWriter : public QObject {
    Q_OBJECT
public:
    explicit RecoveryWriter(QObject* parent = nullptr);
    // Waits for every job still queued.
    ~RecoveryWriter() override;

    // produce runs on the writer's thread; empty bytes write nothing.
    void write(const QString& path, std::function<QByteArray()> produce);
    void remove(const QString& path);
    // Blocks until every queued job is done.
    void waitForDone();
    // Jobs queued or running.
    int pending() const { return queued.load(); }
    // Files written since the start, for the figures of a bench.
    int writesDone() const { return written.load(); }

    // The whole write: temporary file (0600), sync, rename. False with the
    // reason in error; the target is then unchanged.
    static bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error);

signals:
    // A job finished (on the GUI thread).
    void idle();
    void failed(const QString& path, const QString& reason);

private:
    void queue(std::function<void()> job);

    QThreadPool pool;
    std::atomic<int> queued{0};
    std::atomic<int> written{0};
};
