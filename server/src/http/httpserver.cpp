// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/httpserver.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// Waits up to the keep-alive time for the next request to begin; false when
// none came or the server stops.
bool nextRequestBegins(const std::atomic<socket_t>& listening, int sock, time_t seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (listening != INVALID_SOCKET && std::chrono::steady_clock::now() < deadline) {
        pollfd p{sock, POLLIN, 0};
        const int rc = ::poll(&p, 1, 100);
        if (rc > 0)
            return true;
        if (rc < 0 && errno != EINTR)
            return false;
    }
    return false;
}

} // namespace

bool HttpServer::process_and_close_socket(socket_t sock)
{
    bool ok = false;
    {
        ConnectionStream stream(sock, limits_);
        for (size_t left = keep_alive_max_count_; left > 0; --left) {
            // The first request of a connection is awaited as long as a later one.
            if (!stream.buffered() && !nextRequestBegins(svr_sock_, sock, keep_alive_timeout_sec_))
                break;
            stream.headStarts();
            bool closed = false;
            ok = process_request(stream, left == 1, closed, nullptr);
            stream.headDone();
            if (!ok || closed || stream.headTimedOut())
                break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}
