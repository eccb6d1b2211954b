// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// Thumbnails are made one at a time on a thread of their own, so that an
// upload never waits for a picture (its own or anyone else's) and memory
// is bounded by one picture's decoding. A full queue turns new work away;
// the file store queues it again later. Only a few requests wait for a
// thumbnail at once, the others are answered at once.
class ThumbnailQueue {
public:
    // done(id, made) runs on the worker thread after each job.
    using Done = std::function<void(const std::string& id, bool made)>;
    explicit ThumbnailQueue(Done done) : done_(std::move(done)) {}
    ~ThumbnailQueue();
    ThumbnailQueue(const ThumbnailQueue&) = delete;
    ThumbnailQueue& operator=(const ThumbnailQueue&) = delete;

    // False when the queue is full (or the id is queued already).
    bool add(const std::string& id, const std::string& source, const std::string& target);
    bool pending(const std::string& id);
    // Waits while the id is queued or being made; false on timeout, and at
    // once when kMaxWaiting requests wait already.
    bool wait(const std::string& id, std::chrono::milliseconds timeout);

    static constexpr size_t kMaxQueued = 256;
    static constexpr int kMaxWaiting = 8;

private:
    struct Job {
        std::string id, source, target;
    };
    void run();

    Done done_;
    std::mutex mutex_;
    std::condition_variable work_, finished_;
    std::deque<Job> jobs_;
    std::set<std::string> pending_;
    int waiting_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};
