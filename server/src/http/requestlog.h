// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// <data>/requests.log: one JSON object per line and request. Secrets are
// replaced by "[redacted]": the query values token, pass, password, code and
// key, the token inside push channel names, a delete link's secret, and the
// Authorization, Cookie and similar headers; the Referer's path and query
// like the request's own.
class RequestLog {
public:
    ~RequestLog();
    bool open(const std::string& path, std::string& error);
    void write(const httplib::Request& req, const httplib::Response& res);

    static std::string redactQuery(const std::string& query);
    // The path as sent, or the routed (decoded) path with its secret
    // replaced when it carries one.
    static std::string redactPath(const std::string& path);
    // A URL (or a bare path) with its path and query redacted.
    static std::string redactUrl(const std::string& url);

private:
    std::mutex mutex_;
    FILE* file_ = nullptr;
};
