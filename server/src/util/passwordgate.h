// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <mutex>

// Argon2id takes tens of megabytes per call: every password hash of the
// process (sign-ins, accounts, file passwords) passes this one gate, which
// runs at most two at a time and lets only a few more wait; beyond that
// the caller is told the server is busy.
class PasswordGate {
public:
    static constexpr int kRunning = 2;
    static constexpr int kWaiting = 8;

    // A turn at hashing, held while it lives; entered() is false when the
    // gate was full and the hash must not run.
    class Turn {
    public:
        Turn();
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        bool entered() const { return entered_; }

    private:
        const bool entered_;
    };

private:
    static PasswordGate& instance();
    bool enter();
    void leave();

    std::mutex mutex_;
    std::condition_variable cv_;
    int running_ = 0;
    int waiting_ = 0;
};
