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
// replaced by "[redacted]": the query values token, pass, password and code,
// the token inside push channel names, and the Authorization, Cookie and
// similar headers.
class RequestLog {
public:
    ~RequestLog();
    bool open(const std::string& path, std::string& error);
    void write(const httplib::Request& req, const httplib::Response& res);

    static std::string redactQuery(const std::string& query);

private:
    std::mutex mutex_;
    FILE* file_ = nullptr;
};
