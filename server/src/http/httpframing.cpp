// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/httpframing.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace framing {

namespace {

// Takes its argument by value and lowercases the copy; the cast to unsigned char keeps
// std::tolower defined for bytes above 0x7f.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

Verdict refuse(int status, const char* message)
{
    return {status, message};
}

} // namespace

// Nineteen digits is the length of INT64_MAX, so longer strings are refused before the loop, and
// leading zeros count toward that length.
bool parseLength(const std::string& value, uint64_t& length)
{
    constexpr uint64_t kMax = uint64_t(INT64_MAX);
    if (value.empty() || value.size() > 19)
        return false;
    uint64_t n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = uint64_t(c - '0');
        // Refuses before n * 10 + digit could pass kMax: "9223372036854775807" ends with n =
        // 922337203685477580 and digit 7, which equals (kMax - 7) / 10 and passes, while a last
        // digit 8 fails.
        if (n > (kMax - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    length = n;
    return true;
}

Verdict check(const httplib::Request& req, uint64_t maxBodyBytes)
{
    // The tests run in a fixed order and the first failure wins, so a request with two lengths
    // gets 400 even if it is also too large.
    const size_t lengths = req.get_header_value_count("Content-Length");
    const bool hasCoding = req.has_header("Transfer-Encoding");
    if (lengths > 1)
        return refuse(400, "The request has more than one Content-Length.");
    if (lengths == 1 && hasCoding)
        return refuse(400, "The request has both a Content-Length and a Transfer-Encoding.");
    // Only plain chunked coding is understood; anything else would leave
    // the body's end unknown.
    if (req.get_header_value_count("Transfer-Encoding") > 1)
        return refuse(400, "The request has more than one Transfer-Encoding.");
    if (hasCoding && lower(req.get_header_value("Transfer-Encoding")) != "chunked")
        return refuse(501, "Only the chunked Transfer-Encoding is understood.");
    uint64_t length = 0;
    if (lengths == 1 && !parseLength(req.get_header_value("Content-Length"), length))
        return refuse(400, "The Content-Length is not a plain number.");
    if (req.get_header_value_count("Content-Encoding") > 0) {
        for (size_t i = 0; i < req.get_header_value_count("Content-Encoding"); ++i)
            if (lower(req.get_header_value("Content-Encoding", i)) != "identity")
                return refuse(415, "Compressed request bodies are not accepted: send the body "
                                   "without a Content-Encoding.");
    }
    // Under chunked coding length stays 0, so only a declared Content-Length is held to the limit
    // here.
    if (length > maxBodyBytes)
        return refuse(413, "The request body is too large.");
    return {};
}

} // namespace framing
