// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>

// The stream of one client connection, read through a small buffer. The
// head of each request (request line and header fields) must arrive as a
// whole within a time limit, not only each piece within the read timeout,
// so a client that sends a header line now and then cannot hold a worker
// for long. When many connections are reading heads at once the limit
// shortens, which keeps workers free for new requests.
class ConnectionStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::chrono::milliseconds read;
        std::chrono::milliseconds write;
        std::chrono::milliseconds head;     // the whole head, normally
        std::chrono::milliseconds busyHead; // the whole head under pressure
        int busyWhenReading;                // heads read at once that mean pressure
    };

    ConnectionStream(int sock, const Limits& limits);
    ~ConnectionStream() override;

    // A new request's head begins (its first byte is there).
    void headStarts();
    // The head is read; the body and the handler have their own limits.
    void headDone();
    // The stream of the calling worker thread, if it serves a connection.
    static ConnectionStream* current();
    static int headsBeingRead() { return reading_.load(); }
    // A head ran out of time: the connection is not used again.
    bool headTimedOut() const { return headTimedOut_; }
    // Bytes of the next request already read (a pipelining client).
    bool buffered() const { return begin_ < end_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

private:
    // Waits for data within the read timeout and, in a head, its deadline.
    bool waitReadable() const;

    int sock_;
    Limits limits_;
    bool inHead_ = false;
    mutable bool headTimedOut_ = false;
    Clock::time_point headStart_;
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;

    static std::atomic<int> reading_;
};
