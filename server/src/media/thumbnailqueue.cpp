// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/thumbnailqueue.h"

#include "media/thumbnail.h"

ThumbnailQueue::~ThumbnailQueue()
{
    {
        // Set under the lock so the worker cannot miss it between checking its condition and
        // waiting.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    // The worker finishes its current job and then stops; jobs still queued are dropped.
    if (worker_.joinable())
        worker_.join();
}

bool ThumbnailQueue::add(const std::string& id, const std::string& source,
                         const std::string& target)
{
    {
        std::lock_guard lock(mutex_);
        // A queued or running id is refused, so each id has at most one job.
        if (stopping_ || jobs_.size() >= kMaxQueued || pending_.count(id))
            return false;
        // The worker thread starts with the first accepted job.
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
        jobs_.push_back({id, source, target});
        pending_.insert(id);
    }
    work_.notify_one();
    return true;
}

bool ThumbnailQueue::pending(const std::string& id)
{
    std::lock_guard lock(mutex_);
    return pending_.count(id) != 0;
}

bool ThumbnailQueue::wait(const std::string& id, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    if (pending_.count(id) == 0)
        return true;
    // Waiters beyond the cap get false at once instead of blocking.
    if (waiting_ >= kMaxWaiting)
        return false;
    ++waiting_;
    const bool done =
        finished_.wait_for(lock, timeout, [&] { return pending_.count(id) == 0 || stopping_; });
    --waiting_;
    return done && pending_.count(id) == 0;
}

void ThumbnailQueue::run()
{
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            break;
        // Copied out before unlocking, because add() may change jobs_ while the job runs.
        const Job job = jobs_.front();
        jobs_.pop_front();
        lock.unlock();
        // Runs without the lock, so add, pending and wait keep answering during a long decode.
        const bool made = thumbnail::make(job.source, job.target);
        done_(job.id, made);
        lock.lock();
        // Erased only after done_ has run, so a woken waiter finds the callback already finished
        // for that id.
        pending_.erase(job.id);
        finished_.notify_all();
    }
    // Dropped jobs stop being pending, and every waiter is woken.
    pending_.clear();
    finished_.notify_all();
}
