// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// Slows down password guessing: after a number of failed sign-ins an
// account from one address, an account from anywhere (a much higher
// ceiling) and an address must wait before the next try, twice as long
// after each further failure (up to a quarter of an hour). The account-wide
// ceiling does not hold back a device that signed in to that account
// before, so a stranger cannot lock the owner out. A success clears the
// counts of the account; an address's count is forgotten a day after its
// last failure. Guesses of one-time sign-in codes count on the address.
namespace httplib {
struct Request;
}
class Database;

class LoginThrottle {
public:
    // The address a sign-in is counted on: the peer, or for a peer on
    // loopback (a reverse proxy on this machine) the last address of its
    // X-Forwarded-For.
    static std::string clientAddress(const httplib::Request& req);

    static constexpr int kPairFailures = 5;
    static constexpr int kAccountFailures = 50;
    static constexpr int kAddressFailures = 20;
    static constexpr int kMaxDelaySeconds = 900;

    // Keeps the counts in the database (PostgreSQL) instead of this
    // process's memory, so that every server on that database counts them.
    void shareThrough(Database& db) { shared_ = &db; }

    // Seconds to wait before this try is allowed; 0 when it may go ahead.
    // knownDevice: the installation signed in to this account before.
    int retryAfter(const std::string& account, const std::string& address,
                   bool knownDevice = false);
    void failed(const std::string& account, const std::string& address);
    void succeeded(const std::string& account, const std::string& address);

    // A password try is decided before its (slow) check: 0 when it may go
    // ahead, and it is then counted as a failure at once, so that tries
    // running side by side cannot pass a limit; else the seconds to wait
    // (nothing counted). Every admitted try is settled once its check ran.
    int admit(const std::string& account, const std::string& address, bool knownDevice = false);
    // The same for a password that is given to people at addresses it has
    // never seen (a shared file's): counted on the account and address pair
    // and on the address only. A ceiling for the account from anywhere would
    // let strangers at many addresses lock out everyone who knows it.
    int admitPerAddress(const std::string& account, const std::string& address);
    // Right: the account's counts are cleared and the try is not held
    // against the address; Wrong: it stays counted; Unchecked (the server
    // was too busy to check it): it is not counted at all.
    enum class Outcome { Right, Wrong, Unchecked };
    // busy: the check was turned away; right: the password matched.
    static Outcome outcome(bool busy, bool right)
    {
        return busy ? Outcome::Unchecked : right ? Outcome::Right : Outcome::Wrong;
    }
    void settle(const std::string& account, const std::string& address, Outcome outcome);

    // One-time codes: the address alone is counted.
    int codeRetryAfter(const std::string& address);
    void codeFailed(const std::string& address);

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        int failures = 0;
        Clock::time_point blockedUntil;
        Clock::time_point lastFailure;
    };
    int secondsLeft(const std::map<std::string, Entry>& map, const std::string& key,
                    Clock::time_point now) const;
    void count(std::map<std::string, Entry>& map, const std::string& key, int allowed,
               Clock::time_point now);
    void forget(Clock::time_point now);
    void uncount(std::map<std::string, Entry>& map, const std::string& key, int allowed);

    // The shared counts, by kind: 'p' account and address, 'a' account,
    // 'd' address. Times in Unix milliseconds.
    int sharedSecondsLeft(const std::string& pair, const std::string& account,
                          const std::string& address, bool known);
    void sharedCount(char kind, const std::string& key, int allowed, int64_t now);
    void sharedFailed(const std::string& pair, const std::string& account,
                      const std::string& address);
    void sharedSucceeded(const std::string& pair, const std::string& account);
    int admitTry(const std::string& account, const std::string& address, bool knownDevice,
                 bool accountWide);
    int sharedAdmit(const std::string& pair, const std::string& account, const std::string& address,
                    bool known, bool accountWide);
    bool sharedCountIfOpen(char kind, const std::string& key, int allowed, bool bypass,
                           int64_t now);
    void sharedUncount(char kind, const std::string& key, int allowed);

    Database* shared_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, Entry> pairs_;
    std::map<std::string, Entry> accounts_;
    std::map<std::string, Entry> addresses_;
    std::map<std::string, Clock::time_point> trusted_; // account and address that signed in
};
