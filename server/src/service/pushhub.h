// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

class Database;

// Commands for the long-polling push channel. A channel is named by the app:
// "zorvane" + installation id, "zorvane" + user id + token, or one of the two
// broadcast channels "zorvaneanonymousUser" and "zorvaneregisterUser".
// Queued commands live in the database (bounded per channel, with an expiry)
// so that they wait for the next poll and survive a restart; a command on a
// direct channel is delivered once, a broadcast command once per client.
class PushHub {
public:
    struct Poll {
        std::vector<std::string> direct;    // channel keys
        std::vector<std::string> broadcast; // channel keys
        std::string client;                 // identity for broadcast delivery
    };

    explicit PushHub(Database& db) : db_(db) {}

    static Poll parseIdentifier(const std::string& identifier);
    // The key of one channel name; token channels are keyed by the token's
    // hash so that the token itself is never stored.
    static std::string channelKey(const std::string& channel, bool& broadcast);
    static std::string tokenKey(const std::string& tokenHashHex) { return "t:" + tokenHashHex; }

    bool enqueue(const std::string& key, const std::string& dataJson, bool broadcast,
                 int ttlSeconds);
    // Queues a SetClipboard command that refers to the user's stored
    // clipboard text (read when it is delivered), replacing an earlier one
    // still pending on that channel. Runs inside the caller's transaction;
    // the caller calls notify() after the commit.
    bool queueClipboard(const std::string& key, int64_t userId, int ttlSeconds);
    void notify(const std::vector<std::string>& keys);
    // Waits for the oldest pending command of the poll's channels; returns
    // its "data" object as JSON, or an empty text on timeout or shutdown.
    std::string wait(const Poll& poll, std::chrono::milliseconds timeout);

    // Limits the number of requests held at once.
    bool tryEnter(int limit);
    void leave();
    int waiting() const { return holding_.load(); }
    // Polls registered for wake-ups right now: a command queued from this
    // moment on reaches them without delay.
    int parked();

    // Another process changed the queue: every waiter looks again.
    void wakeAll();
    void shutdown();

    static constexpr int kMaxPerChannel = 64;

private:
    struct Waiter {
        const Poll* poll;
        bool signalled = false;
        std::condition_variable cv;
    };

    std::string take(const Poll& poll);
    void wake(const std::string& key);

    Database& db_;
    std::mutex mutex_;
    std::list<Waiter*> waiters_;
    bool stopping_ = false;
    std::atomic<int> holding_{0};
};
