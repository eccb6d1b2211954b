// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/loginthrottle.h"

#include "util/text.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace {

// Counts are kept for a day after the last failure, and for a bounded
// number of keys.
constexpr auto kMemory = std::chrono::hours(24);
constexpr size_t kMaxKeys = 100000;

std::string accountKey(std::string email)
{
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return email;
}

std::string pairKey(const std::string& account, const std::string& address)
{
    return accountKey(account) + '\n' + address;
}

} // namespace

std::string LoginThrottle::clientAddress(const httplib::Request& req)
{
    const bool loopback = req.remote_addr == "::1" || req.remote_addr.compare(0, 4, "127.") == 0;
    if (!loopback || !req.has_header("X-Forwarded-For"))
        return req.remote_addr;
    const std::string forwarded = req.get_header_value("X-Forwarded-For");
    const std::string last = text::trim(forwarded.substr(forwarded.rfind(',') + 1));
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
    return static_cast<int>((left.count() + 999) / 1000);
}

int LoginThrottle::retryAfter(const std::string& account, const std::string& address,
                              bool knownDevice)
{
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    const std::string pair = pairKey(account, address);
    const bool known = knownDevice || trusted_.count(pair);
    return std::max({secondsLeft(pairs_, pair, now),
                     known ? 0 : secondsLeft(accounts_, accountKey(account), now),
                     secondsLeft(addresses_, address, now)});
}

int LoginThrottle::codeRetryAfter(const std::string& address)
{
    std::lock_guard lock(mutex_);
    return secondsLeft(addresses_, address, Clock::now());
}

void LoginThrottle::codeFailed(const std::string& address)
{
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    forget(now);
    count(addresses_, address, kAddressFailures, now);
}

void LoginThrottle::count(std::map<std::string, Entry>& map, const std::string& key, int allowed,
                          Clock::time_point now)
{
    Entry& e = map[key];
    ++e.failures;
    e.lastFailure = now;
    if (e.failures >= allowed) {
        const int doublings = std::min(e.failures - allowed, 10);
        const int delay = std::min(kMaxDelaySeconds, 1 << doublings);
        e.blockedUntil = now + std::chrono::seconds(delay);
    }
}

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
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    forget(now);
    count(pairs_, pairKey(account, address), kPairFailures, now);
    count(accounts_, accountKey(account), kAccountFailures, now);
    count(addresses_, address, kAddressFailures, now);
}

void LoginThrottle::succeeded(const std::string& account, const std::string& address)
{
    std::lock_guard lock(mutex_);
    // The address keeps its count: one account of one's own must not reset
    // the guessing on others.
    const std::string pair = pairKey(account, address);
    pairs_.erase(pair);
    accounts_.erase(accountKey(account));
    trusted_[pair] = Clock::now();
}
