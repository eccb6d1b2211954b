// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
} // namespace httplib
class RequestLog;

// What the HTTP layer needs from the server it serves.
struct HandlerSettings {
    int threads = 4;
    int64_t maxUploadBytes = 0;
    RequestLog* log = nullptr;
    // The page of an error answered outside /api/ (status and message).
    std::function<std::string(const httplib::Request&, int, const std::string&)> errorPage;
};

// What a request meets before and after its route: the limits, the checks
// made before routing, the error answers and the request log. The routes
// are registered by the caller; the server's socket is not touched.
void installHandlers(httplib::Server& server, const HandlerSettings& settings);
