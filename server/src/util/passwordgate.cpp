// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/passwordgate.h"

PasswordGate& PasswordGate::instance()
{
    static PasswordGate gate;
    return gate;
}

bool PasswordGate::enter()
{
    std::unique_lock lock(mutex_);
    // Full gate: with 2 running and 8 waiting the sum is 10, so an eleventh caller gets false at
    // once instead of joining the queue.
    if (running_ + waiting_ >= kRunning + kWaiting)
        return false;
    ++waiting_;
    cv_.wait(lock, [this] { return running_ < kRunning; });
    --waiting_;
    ++running_;
    return true;
}

void PasswordGate::leave()
{
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
    // Notified after the lock is released; one waiter wakes and its predicate sees the freed slot.
    cv_.notify_one();
}

PasswordGate::Turn::Turn() : entered_(instance().enter()) {}

PasswordGate::Turn::~Turn()
{
    // Only a turn that got in gives a slot back, because a refused turn never counted in running_.
    if (entered_)
        instance().leave();
}
