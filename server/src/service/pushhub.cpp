// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/pushhub.h"

#include "store/database.h"
#include "store/statement.h"
#include "util/crypto.h"
#include "util/json.h"
#include "util/pushchannels.h"
#include "util/text.h"

#include <algorithm>

namespace {

// Builds the "?" marks for an SQL IN list, one per item and comma-separated: n = 3 gives "?,?,?".
// For n = 0 it gives an empty text, which is why take() leaves out a list that has no channels.
std::string placeholders(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += i ? ",?" : "?";
    return s;
}

} // namespace

// A name that splitToken accepts as user id plus token is keyed "t:" plus the SHA-256 hex of the
// token, so the user id is not part of the key and such a channel is never broadcast. Any other
// name is keyed "c:" plus the whole name, and isBroadcast decides the flag.
std::string PushHub::channelKey(const std::string& channel, bool& broadcast)
{
    std::string userId, token;
    broadcast = false;
    if (pushchannels::splitToken(channel, userId, token))
        return tokenKey(crypto::sha256Hex(token));
    broadcast = pushchannels::isBroadcast(channel);
    return "c:" + channel;
}

// Sorts each name into the direct or broadcast list and drops duplicate keys, keeping the order in
// which they were first seen. The client becomes the first direct key that starts with "c:".
PushHub::Poll PushHub::parseIdentifier(const std::string& identifier)
{
    Poll poll;
    std::vector<std::string> names = pushchannels::names(identifier);
    for (const std::string& name : names) {
        bool broadcast = false;
        const std::string key = channelKey(name, broadcast);
        auto& list = broadcast ? poll.broadcast : poll.direct;
        if (std::find(list.begin(), list.end(), key) == list.end())
            list.push_back(key);
        // The installation's own channel identifies the client.
        if (!broadcast && key.compare(0, 2, "c:") == 0 && poll.client.empty())
            poll.client = key;
    }
    // If there is no direct "c:" key, the client is the sorted names, each followed by a comma.
    // The same names in any order give the same identity: "b" and "a" give "a,b,". An identifier
    // with no names gives an empty client.
    if (poll.client.empty()) {
        std::sort(names.begin(), names.end());
        for (const auto& n : names)
            poll.client += n + ",";
    }
    return poll;
}

// Under the database lock, expired rows of every channel are purged first. The new row is then
// inserted with an expiry at least one second ahead, so a ttl of 0 or less becomes 1.
bool PushHub::enqueue(const std::string& key, const std::string& dataJson, bool broadcast,
                      int ttlSeconds)
{
    const int64_t now = text::now();
    {
        auto lock = db_.lock();
        Statement purge(db_, "DELETE FROM push_queue WHERE expires <= ?");
        purge.bind(1, now).run();
        Statement st(db_, "INSERT INTO push_queue(channel, data, broadcast, created, expires)"
                          " VALUES(?, ?, ?, ?, ?)");
        st.bind(1, key)
            .bind(2, dataJson)
            .bind(3, broadcast ? 1 : 0)
            .bind(4, now)
            .bind(5, now + std::max(1, ttlSeconds));
        if (!st.run())
            return false;
        // Keeps only the newest kMaxPerChannel (64) rows of this channel by id, so a 65th command
        // drops the oldest one. The result of this step is not checked.
        Statement trim(db_, "DELETE FROM push_queue WHERE channel = ? AND id NOT IN"
                            " (SELECT id FROM push_queue WHERE channel = ? ORDER BY id DESC"
                            " LIMIT ?)");
        trim.bind(1, key).bind(2, key).bind(3, kMaxPerChannel).run();
        db_.announcePush(key);
    }
    // Runs after the database lock is released, so woken waiters can run take(), which needs that
    // lock, without blocking on it.
    wake(key);
    return true;
}

// Any pending clipboard command on this channel is deleted first, so the channel holds at most
// one. The row stores empty data plus the user id, and take() builds the real command at delivery.
// Unlike enqueue(), it purges nothing and wakes no one. Any failing step, including announcePush,
// returns false.
bool PushHub::queueClipboard(const std::string& key, int64_t userId, int ttlSeconds)
{
    const int64_t now = text::now();
    auto lock = db_.lock();
    Statement earlier(db_, "DELETE FROM push_queue WHERE channel = ? AND clipboard_of IS NOT NULL");
    if (!earlier.bind(1, key).run())
        return false;
    Statement st(db_, "INSERT INTO push_queue(channel, data, broadcast, created, expires,"
                      " clipboard_of) VALUES(?, '', 0, ?, ?, ?)");
    st.bind(1, key).bind(2, now).bind(3, now + std::max(1, ttlSeconds)).bind(4, userId);
    if (!st.run())
        return false;
    Statement trim(db_, "DELETE FROM push_queue WHERE channel = ? AND id NOT IN"
                        " (SELECT id FROM push_queue WHERE channel = ? ORDER BY id DESC"
                        " LIMIT ?)");
    return trim.bind(1, key).bind(2, key).bind(3, kMaxPerChannel).run() && db_.announcePush(key);
}

void PushHub::notify(const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
        wake(key);
}

// With no channels at all, nothing can match, so it returns an empty text before touching the
// database.
std::string PushHub::take(const Poll& poll)
{
    if (poll.direct.empty() && poll.broadcast.empty())
        return std::string();
    // A clipboard command is sent with the user's clipboard text as it is now.
    std::string sql = "SELECT push_queue.id, data, broadcast, clipboard_of, u.clipboard"
                      " FROM push_queue LEFT JOIN users u ON u.id = clipboard_of"
                      " WHERE expires > ? AND (clipboard_of IS NULL OR u.clipboard != '') AND (";
    // An empty IN () is SQLite's alone: a list with no channels is left out.
    if (!poll.direct.empty())
        sql += "(broadcast = 0 AND channel IN (" + placeholders(poll.direct.size()) + "))";
    // " OR " is added only when both clauses are present.
    if (!poll.direct.empty() && !poll.broadcast.empty())
        sql += " OR ";
    if (!poll.broadcast.empty())
        sql += "(broadcast = 1 AND channel IN (" + placeholders(poll.broadcast.size()) +
               ") AND NOT EXISTS (SELECT 1 FROM push_seen s WHERE s.msg_id = push_queue.id"
               " AND s.client = ?))";
    // Only the oldest matching command is taken on each call.
    sql += ") ORDER BY push_queue.id LIMIT 1";
    auto lock = db_.lock();
    Statement st(db_, sql.c_str());
    // Binds must follow the order of the placeholders: the time first, then the direct keys, then
    // the broadcast keys. The client comes last, and only if the broadcast clause exists.
    int i = 1;
    st.bind(i++, text::now());
    for (const auto& k : poll.direct)
        st.bind(i++, k);
    for (const auto& k : poll.broadcast)
        st.bind(i++, k);
    if (!poll.broadcast.empty())
        st.bind(i++, poll.client);
    if (!st.step())
        return std::string();
    const int64_t id = st.integer(0);
    // A clipboard row becomes {"SetClipboard": the user's current clipboard text}. Rows whose user
    // has an empty clipboard are excluded by the WHERE clause. So are rows whose user is gone,
    // because the LEFT JOIN then yields NULL and NULL != '' is not true.
    const std::string data =
        st.isNull(3) ? st.text(1) : JsonObject().add("SetClipboard", st.text(4)).str();
    // A broadcast row stays queued for other clients and is only marked as seen by this one. If
    // the same client already recorded it, changes() is 0 and nothing is returned, so it is not
    // delivered twice. A direct row is deleted; if another taker deleted it first, this call
    // returns empty, so each direct command goes out once.
    if (st.integer(2)) {
        Statement seen(db_, "INSERT INTO push_seen(msg_id, client) VALUES(?, ?)"
                                " ON CONFLICT DO NOTHING");
        seen.bind(1, id).bind(2, poll.client);
        if (!seen.run() || db_.changes() != 1)
            return std::string();
    } else {
        Statement del(db_, "DELETE FROM push_queue WHERE id = ?");
        del.bind(1, id);
        if (!del.run() || db_.changes() != 1)
            return std::string();
    }
    return data;
}

std::string PushHub::wait(const Poll& poll, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The waiter is registered before the first take(). A wake that comes between take() and the
    // wait then sets signalled under mutex_, and the predicate sees it, so the wake is not lost.
    Waiter self;
    self.poll = &poll;
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return std::string();
        waiters_.push_back(&self);
    }
    std::string data;
    while (true) {
        data = take(poll);
        if (!data.empty())
            break;
        std::unique_lock lock(mutex_);
        // A false result means the deadline passed without a signal, which is a timeout.
        if (!self.cv.wait_until(lock, deadline, [&] { return self.signalled || stopping_; }))
            break;
        if (stopping_)
            break;
        // The flag is cleared before the next take(). A wake that arrives during take() sets it
        // again, and the next wait then returns at once.
        self.signalled = false;
    }
    // Self lives on this stack frame, and wake() dereferences the registered pointers under
    // mutex_. It must therefore be removed before returning.
    std::lock_guard lock(mutex_);
    waiters_.remove(&self);
    return data;
}

// Signals only the waiters whose poll lists the key as either a direct or a broadcast channel.
void PushHub::wake(const std::string& key)
{
    std::lock_guard lock(mutex_);
    for (Waiter* w : waiters_) {
        const auto &d = w->poll->direct, &b = w->poll->broadcast;
        if (std::find(d.begin(), d.end(), key) != d.end() ||
            std::find(b.begin(), b.end(), key) != b.end()) {
            w->signalled = true;
            w->cv.notify_one();
        }
    }
}

int PushHub::parked()
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(waiters_.size());
}

// Signals every waiter whatever its channels, because the change came from elsewhere and its key
// is not known here.
void PushHub::wakeAll()
{
    std::lock_guard lock(mutex_);
    for (Waiter* w : waiters_) {
        w->signalled = true;
        w->cv.notify_one();
    }
}

// Sets stopping_ rather than signalled. Parked waiters leave through the predicate, and any later
// wait() returns an empty text at once.
void PushHub::shutdown()
{
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (Waiter* w : waiters_)
        w->cv.notify_one();
}

// On failure, compare_exchange_weak reloads current, so the limit is checked again against the
// fresh count. A limit of 0 or less never admits anyone.
bool PushHub::tryEnter(int limit)
{
    int current = holding_.load();
    while (current < limit)
        if (holding_.compare_exchange_weak(current, current + 1))
            return true;
    return false;
}

// Must be paired with a tryEnter() that returned true, or the count drifts.
void PushHub::leave()
{
    --holding_;
}
