// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/connectionstream.h"

#include <httplib.h>

// The HTTP server with its own connection loop: each connection is read
// through a ConnectionStream, which bounds the time of every request head.
// Everything else (parsing, routing, replies) is the library's.
class HttpServer : public httplib::Server {
public:
    explicit HttpServer(const ConnectionStream::Limits& limits) : limits_(limits) {}

private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionStream::Limits limits_;
};
