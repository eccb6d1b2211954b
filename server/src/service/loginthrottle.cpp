// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/loginthrottle.h"

#include "store/accounts.h"
#include "store/database.h"
#include "store/statement.h"
#include "store/transaction.h"
#include "util/text.h"

#include <httplib.h>

#include <algorithm>

namespace {

// Counts are kept for a day after the last failure, and for a bounded
// number of keys.
constexpr auto kMemory = std::chrono::hours(24);
// When a map reaches this size, forget prunes it; trusted_ is emptied outright at this size.
constexpr size_t kMaxKeys = 100000;
// The same day as kMemory, in the milliseconds the shared tables store their times in.
constexpr int64_t kMemoryMs = 24 * 3600 * 1000LL;
// A device that signed in is trusted this long after its last sign-in.
constexpr int64_t kTrustMs = 30 * 24 * 3600 * 1000LL;

// Wall-clock milliseconds since the epoch, the unit of every time written to or compared in the
// shared tables.
int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Counted on the address as the database matches it: a spelling that signs
// in to an account is counted as that account.
std::string accountKey(const std::string& email)
{
    return Accounts::emailKey(email);
}

// The newline separates the two parts, so each account and address combination keys one entry of
// its own.
std::string pairKey(const std::string& account, const std::string& address)
{
    return accountKey(account) + '\n' + address;
}

} // namespace

std::string LoginThrottle::clientAddress(const httplib::Request& req)
{
    // The forwarded header is used only on a loopback connection. Its last comma-separated entry
    // is taken: for "a, b" that is b; with no comma, rfind gives npos, npos + 1 wraps to 0, and
    // the whole header is taken.
    const bool loopback = req.remote_addr == "::1" || req.remote_addr.compare(0, 4, "127.") == 0;
    if (!loopback || !req.has_header("X-Forwarded-For"))
        return req.remote_addr;
    const std::string forwarded = req.get_header_value("X-Forwarded-For");
    const std::string last = text::trim(forwarded.substr(forwarded.rfind(',') + 1));
    // An empty last entry, or one over 64 characters, falls back to the connection's own address.
    return last.empty() || last.size() > 64 ? req.remote_addr : last;
}

int LoginThrottle::secondsLeft(const std::map<std::string, Entry>& map, const std::string& key,
                               Clock::time_point now) const
{
    const auto it = map.find(key);
    if (it == map.end() || it->second.blockedUntil <= now)
        return 0;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(it->second.blockedUntil - now);
    // Rounds up, so a block with 1500 ms left reports (1500 + 999) / 1000 = 2 seconds, and any
    // block still running reports at least 1.
    return static_cast<int>((left.count() + 999) / 1000);
}

// Only reads the blocks and counts nothing. The account-wide block is skipped for a device the
// caller names as known, or one that signed in from this address before.
int LoginThrottle::retryAfter(const std::string& account, const std::string& address,
                              bool knownDevice)
{
    const std::string pair = pairKey(account, address);
    if (shared_)
        return sharedSecondsLeft(pair, accountKey(account), address, knownDevice);
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    const bool known = knownDevice || trusted_.count(pair);
    return std::max({secondsLeft(pairs_, pair, now),
                     known ? 0 : secondsLeft(accounts_, accountKey(account), now),
                     secondsLeft(addresses_, address, now)});
}

int LoginThrottle::codeRetryAfter(const std::string& address)
{
    // Passing an empty pair and known = true means that only the address's block is looked up.
    if (shared_)
        return sharedSecondsLeft(std::string(), std::string(), address, true);
    std::lock_guard lock(mutex_);
    return secondsLeft(addresses_, address, Clock::now());
}

void LoginThrottle::codeFailed(const std::string& address)
{
    if (shared_) {
        sharedFailed(std::string(), std::string(), address);
        return;
    }
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    forget(now);
    // A failed code counts only on the address, never on an account or pair.
    count(addresses_, address, kAddressFailures, now);
}

void LoginThrottle::count(std::map<std::string, Entry>& map, const std::string& key, int allowed,
                          Clock::time_point now)
{
    Entry& e = map[key];
    ++e.failures;
    e.lastFailure = now;
    // The delay starts once the failures reach allowed and doubles with each failure after that.
    // If allowed were 5, then 5 failures block for 1 s and 7 for 4 s; past 10 doublings it stays
    // at 1024 s, and it never exceeds kMaxDelaySeconds.
    if (e.failures >= allowed) {
        const int doublings = std::min(e.failures - allowed, 10);
        const int delay = std::min(kMaxDelaySeconds, 1 << doublings);
        e.blockedUntil = now + std::chrono::seconds(delay);
    }
}

// Runs only on maps that have reached kMaxKeys, before a new key is counted. Entries more than a
// day past their last failure go first; while the map is still at the cap, entries are erased in
// key order whatever their age, so it ends below the cap. In memory, an entry's age matters only
// here.
void LoginThrottle::forget(Clock::time_point now)
{
    if (trusted_.size() >= kMaxKeys)
        trusted_.clear();
    for (auto* map : {&pairs_, &accounts_, &addresses_}) {
        if (map->size() < kMaxKeys)
            continue;
        for (auto it = map->begin(); it != map->end();)
            it = now - it->second.lastFailure > kMemory || map->size() >= kMaxKeys ? map->erase(it)
                                                                                   : std::next(it);
    }
}

void LoginThrottle::failed(const std::string& account, const std::string& address)
{
    if (shared_) {
        sharedFailed(pairKey(account, address), accountKey(account), address);
        return;
    }
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    forget(now);
    count(pairs_, pairKey(account, address), kPairFailures, now);
    count(accounts_, accountKey(account), kAccountFailures, now);
    count(addresses_, address, kAddressFailures, now);
}

// Runs under the lock, after settle has released it.
void LoginThrottle::succeeded(const std::string& account, const std::string& address)
{
    if (shared_) {
        sharedSucceeded(pairKey(account, address), accountKey(account));
        return;
    }
    std::lock_guard lock(mutex_);
    // The address keeps its count: one account of one's own must not reset
    // the guessing on others.
    const std::string pair = pairKey(account, address);
    pairs_.erase(pair);
    accounts_.erase(accountKey(account));
    trusted_[pair] = Clock::now();
}

int LoginThrottle::admit(const std::string& account, const std::string& address, bool knownDevice)
{
    return admitTry(account, address, knownDevice, true);
}

int LoginThrottle::admitPerAddress(const std::string& account, const std::string& address)
{
    return admitTry(account, address, false, false);
}

// A try counts as a failure before it is checked; settle takes back what the outcome does not
// deserve. A try that is already blocked is refused without being counted, and the wait is the
// longest of the blocks that apply.
int LoginThrottle::admitTry(const std::string& account, const std::string& address,
                            bool knownDevice, bool accountWide)
{
    const std::string pair = pairKey(account, address);
    if (shared_)
        return sharedAdmit(pair, accountKey(account), address, knownDevice, accountWide);
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    // When accountWide is false, the account-wide block is ignored and the account is not counted.
    const bool known = knownDevice || !accountWide || trusted_.count(pair);
    const int wait = std::max({secondsLeft(pairs_, pair, now),
                               known ? 0 : secondsLeft(accounts_, accountKey(account), now),
                               secondsLeft(addresses_, address, now)});
    if (wait > 0)
        return wait;
    forget(now);
    count(pairs_, pair, kPairFailures, now);
    if (accountWide)
        count(accounts_, accountKey(account), kAccountFailures, now);
    count(addresses_, address, kAddressFailures, now);
    return 0;
}

void LoginThrottle::uncount(std::map<std::string, Entry>& map, const std::string& key, int allowed)
{
    const auto it = map.find(key);
    if (it == map.end())
        return;
    // Once the count drops below allowed the block is lifted; an entry with no failures left is
    // removed.
    if (--it->second.failures < allowed)
        it->second.blockedUntil = Clock::time_point();
    if (it->second.failures <= 0)
        map.erase(it);
}

void LoginThrottle::settle(const std::string& account, const std::string& address, Outcome outcome)
{
    // A wrong password keeps all three counts admit made. Unchecked takes all three back. Right
    // takes back only the address count; succeeded then deletes the pair and account counts and
    // trusts the pair.
    if (outcome == Outcome::Wrong)
        return;
    const std::string pair = pairKey(account, address);
    if (shared_) {
        if (outcome == Outcome::Unchecked) {
            sharedUncount('p', pair, kPairFailures);
            sharedUncount('a', accountKey(account), kAccountFailures);
        }
        sharedUncount('d', address, kAddressFailures);
    } else {
        std::lock_guard lock(mutex_);
        if (outcome == Outcome::Unchecked) {
            uncount(pairs_, pair, kPairFailures);
            uncount(accounts_, accountKey(account), kAccountFailures);
        }
        uncount(addresses_, address, kAddressFailures);
    }
    if (outcome == Outcome::Right)
        succeeded(account, address);
}

int LoginThrottle::sharedAdmit(const std::string& pair, const std::string& account,
                               const std::string& address, bool known, bool accountWide)
{
    // `known` is widened here so that the account row is counted but its block is passed over.
    const int64_t now = nowMs();
    // Without an account-wide count, the account's block never applies.
    known = known || !accountWide;
    {
        // Each count takes its row's lock until the commit: a try running at
        // the same time on another connection or server counts after this
        // one and sees the block it may have set.
        Transaction tx(*shared_);
        if (!known) {
            Statement trusted(*shared_, "SELECT 1 FROM login_trusted WHERE pair = ? AND since > ?");
            known = trusted.bind(1, pair).bind(2, now - kTrustMs).step();
        }
        // && stops at the first count that fails, so a blocked pair leaves the account and address
        // uncounted, and commit runs only when every count succeeded.
        if (tx.begun() && sharedCountIfOpen('p', pair, kPairFailures, false, now) &&
            (!accountWide || sharedCountIfOpen('a', account, kAccountFailures, known, now)) &&
            sharedCountIfOpen('d', address, kAddressFailures, false, now) && tx.commit())
            return 0;
    }
    // Blocked (or the counts could not be stored): wait as long as the
    // block says, at least a second.
    return std::max(1, sharedSecondsLeft(pair, account, address, known));
}

bool LoginThrottle::sharedCountIfOpen(char kind, const std::string& key, int allowed, bool bypass,
                                      int64_t now)
{
    Statement st(*shared_,
                 "INSERT INTO login_failures(kind, key, failures, blocked_until, last_failure)"
                 " VALUES(?, ?, 1, 0, ?) ON CONFLICT(kind, key) DO UPDATE SET"
                 " failures = CASE WHEN login_failures.last_failure < ? THEN 1"
                 " ELSE login_failures.failures + 1 END,"
                 " last_failure = excluded.last_failure"
                 " WHERE login_failures.blocked_until <= ? OR ? = 1"
                 " RETURNING failures");
    st.bind(1, std::string(1, kind)).bind(2, key).bind(3, now).bind(4, now - kMemoryMs);
    st.bind(5, now).bind(6, bypass ? 1 : 0);
    if (!st.step())
        return false;
    const int64_t failures = st.integer(0);
    if (failures < allowed)
        return true;
    const int doublings = static_cast<int>(std::min<int64_t>(failures - allowed, 10));
    // doublings is at most 10, so the shift stays at or below 1024 before kMaxDelaySeconds caps
    // it.
    const int64_t delay = std::min(kMaxDelaySeconds, 1 << doublings);
    Statement block(*shared_, "UPDATE login_failures SET blocked_until = ?"
                              " WHERE kind = ? AND key = ?");
    return block.bind(1, now + delay * 1000).bind(2, std::string(1, kind)).bind(3, key).run();
}

void LoginThrottle::sharedUncount(char kind, const std::string& key, int allowed)
{
    auto lock = shared_->lock();
    // The failures > 0 condition keeps the count from going below zero; unlike uncount, the row
    // stays in place at zero.
    Statement st(*shared_, "UPDATE login_failures SET failures = failures - 1,"
                           " blocked_until = CASE WHEN failures - 1 < ? THEN 0"
                           " ELSE blocked_until END WHERE kind = ? AND key = ? AND failures > 0");
    st.bind(1, allowed).bind(2, std::string(1, kind)).bind(3, key).run();
}

int LoginThrottle::sharedSecondsLeft(const std::string& pair, const std::string& account,
                                     const std::string& address, bool known)
{
    const int64_t now = nowMs();
    auto lock = shared_->lock();
    if (!known && !pair.empty()) {
        Statement trusted(*shared_, "SELECT 1 FROM login_trusted WHERE pair = ? AND since > ?");
        known = trusted.bind(1, pair).bind(2, now - kTrustMs).step();
    }
    // One query takes the latest unexpired block of the pair, the account and the address rows;
    // the account row counts only when the device is not known. No row gives NULL and 0 seconds.
    Statement st(*shared_, "SELECT MAX(blocked_until) FROM login_failures WHERE blocked_until > ?"
                           " AND ((kind = 'p' AND key = ?) OR (kind = 'a' AND key = ? AND ? = 0)"
                           " OR (kind = 'd' AND key = ?))");
    st.bind(1, now).bind(2, pair).bind(3, account).bind(4, known ? 1 : 0).bind(5, address);
    if (!st.step() || st.isNull(0))
        return 0;
    // Rounds up the same way as secondsLeft, from milliseconds to whole seconds.
    return static_cast<int>((st.integer(0) - now + 999) / 1000);
}

void LoginThrottle::sharedCount(char kind, const std::string& key, int allowed, int64_t now)
{
    // One statement counts, so that servers counting at once lose nothing.
    Statement st(*shared_,
                 "INSERT INTO login_failures(kind, key, failures, blocked_until, last_failure)"
                 " VALUES(?, ?, 1, 0, ?) ON CONFLICT(kind, key) DO UPDATE SET"
                 " failures = login_failures.failures + 1, last_failure = excluded.last_failure"
                 " RETURNING failures");
    st.bind(1, std::string(1, kind)).bind(2, key).bind(3, now);
    if (!st.step())
        return;
    const int64_t failures = st.integer(0);
    if (failures < allowed)
        return;
    const int doublings = static_cast<int>(std::min<int64_t>(failures - allowed, 10));
    // The same backoff as sharedCountIfOpen, but this one counts even while the row is already
    // blocked.
    const int64_t delay = std::min(kMaxDelaySeconds, 1 << doublings);
    Statement block(*shared_, "UPDATE login_failures SET blocked_until = ?"
                              " WHERE kind = ? AND key = ?");
    block.bind(1, now + delay * 1000).bind(2, std::string(1, kind)).bind(3, key).run();
}

void LoginThrottle::sharedFailed(const std::string& pair, const std::string& account,
                                 const std::string& address)
{
    const int64_t now = nowMs();
    auto lock = shared_->lock();
    // Rows more than a day past their last failure are deleted first, so stale counts start again
    // from 1.
    Statement old(*shared_, "DELETE FROM login_failures WHERE last_failure < ?");
    old.bind(1, now - kMemoryMs).run();
    // An empty pair, as codeFailed passes, counts the address only.
    if (!pair.empty()) {
        sharedCount('p', pair, kPairFailures, now);
        sharedCount('a', account, kAccountFailures, now);
    }
    sharedCount('d', address, kAddressFailures, now);
}

void LoginThrottle::sharedSucceeded(const std::string& pair, const std::string& account)
{
    const int64_t now = nowMs();
    auto lock = shared_->lock();
    // Only the pair and account rows are deleted; the address row keeps its count.
    Statement clear(*shared_, "DELETE FROM login_failures WHERE (kind = 'p' AND key = ?)"
                              " OR (kind = 'a' AND key = ?)");
    clear.bind(1, pair).bind(2, account).run();
    Statement trust(*shared_, "INSERT INTO login_trusted(pair, since) VALUES(?, ?)"
                              " ON CONFLICT(pair) DO UPDATE SET since = excluded.since");
    trust.bind(1, pair).bind(2, now).run();
    // Trust older than 30 days is pruned here, on each successful sign-in.
    Statement old(*shared_, "DELETE FROM login_trusted WHERE since < ?");
    old.bind(1, now - kTrustMs).run();
}
