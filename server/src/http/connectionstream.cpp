// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/connectionstream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// Counts the streams, over all threads, that are currently reading a request head; waitReadable
// compares it with busyWhenReading to shorten head deadlines.
std::atomic<int> ConnectionStream::reading_{0};

namespace {

// Set by the constructor and cleared by the destructor, so current() gives the stream of the
// connection served on this thread, or null.
thread_local ConnectionStream* currentStream = nullptr;

// Retries poll after EINTR with only the time left before the deadline; POLLERR, POLLHUP or
// POLLNVAL count as not writable.
bool waitWritable(int sock, std::chrono::milliseconds timeout)
{
    const auto deadline = ConnectionStream::Clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - ConnectionStream::Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{sock, POLLOUT, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(left.count()));
        if (rc > 0)
            return (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
        if (rc < 0 && errno != EINTR)
            return false;
    }
}

// Asks for the numeric host and service only, so no name lookup is made; on failure ip and port
// are left as they were.
void addressOf(const sockaddr_storage& addr, socklen_t len, std::string& ip, int& port)
{
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host, sizeof host, service,
                      sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

} // namespace

ConnectionStream::ConnectionStream(int sock, const Limits& limits) : sock_(sock), limits_(limits)
{
    currentStream = this;
}

// headDone here keeps reading_ from staying raised for a stream that ends in the middle of a head.
ConnectionStream::~ConnectionStream()
{
    headDone();
    currentStream = nullptr;
}

ConnectionStream* ConnectionStream::current()
{
    return currentStream;
}

// reading_ is raised only on entering the head state, so a second call restarts the head clock
// without counting the stream twice.
void ConnectionStream::headStarts()
{
    if (!inHead_)
        ++reading_;
    inHead_ = true;
    headStart_ = Clock::now();
}

void ConnectionStream::headDone()
{
    if (inHead_)
        --reading_;
    inHead_ = false;
}

// Two deadlines apply. limits_.read runs from this call's start; while in a head, the head limit
// runs from headStart_ and becomes busyHead once more than busyWhenReading streams are in a head
// (with 100, the 101st reader switches all of them). Only the head deadline sets headTimedOut_.
bool ConnectionStream::waitReadable() const
{
    const auto start = Clock::now();
    // In slices, so that a head deadline shortened by pressure is seen.
    while (true) {
        const auto now = Clock::now();
        if (now >= start + limits_.read)
            return false;
        if (inHead_) {
            const bool busy = reading_.load() > limits_.busyWhenReading;
            if (now >= headStart_ + (busy ? limits_.busyHead : limits_.head)) {
                headTimedOut_ = true;
                return false;
            }
        }
        pollfd p{sock_, POLLIN, 0};
        const int rc = ::poll(&p, 1, 250);
        if (rc > 0)
            return true;
        if (rc < 0 && errno != EINTR)
            return false;
    }
}

bool ConnectionStream::is_readable() const
{
    // Bytes already buffered count as readable without a poll.
    return begin_ < end_ || waitReadable();
}

bool ConnectionStream::is_writable() const
{
    return waitWritable(sock_, limits_.write);
}

ssize_t ConnectionStream::read(char* ptr, size_t size)
{
    // The buffer is refilled only when empty. recv returning 0 (peer closed) or -1 is passed on,
    // and a timeout also gives -1.
    if (begin_ == end_) {
        if (!waitReadable())
            return -1;
        ssize_t n;
        do
            n = ::recv(sock_, buffer_, sizeof buffer_, 0);
        while (n < 0 && errno == EINTR);
        if (n <= 0)
            return n;
        begin_ = 0;
        end_ = static_cast<size_t>(n);
    }
    // At most size bytes are copied; the rest stays buffered for the next call.
    const size_t count = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, count);
    begin_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t n;
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the count returned may be short of
    // size.
    do
        n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        addressOf(addr, len, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        addressOf(addr, len, ip, port);
}
