// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace httplib {
struct Request;
}

// Checks of a request's framing made before any route runs and before any
// body byte is read: one plain-digit Content-Length at most, never together
// with a transfer coding, which must be plain chunked; no content coding;
// and a declared length within the limit.
namespace framing {

struct Verdict {
    int status = 0; // 0: acceptable, else 400, 413, 415 or 501
    std::string message;
};

Verdict check(const httplib::Request& req, uint64_t maxBodyBytes);
// The value of a Content-Length header: plain decimal digits that fit in
// 63 bits; false for anything else ("+5", "1e3", " 5", "").
bool parseLength(const std::string& value, uint64_t& length);

} // namespace framing
