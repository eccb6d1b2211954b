// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/requestlog.h"

#include "http/requeststats.h"
#include "util/json.h"
#include "util/pushchannels.h"
#include "util/text.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>

namespace {

const char kRedacted[] = "[redacted]";

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The key is compared case-insensitively, so "Token" and "TOKEN" are redacted too.
bool secretKey(const std::string& key)
{
    const std::string k = lower(key);
    // key: the key of a protected or view-limited file's thumbnail.
    return k == "token" || k == "pass" || k == "password" || k == "code" || k == "key";
}

bool secretHeader(const std::string& name)
{
    const std::string n = lower(name);
    return n == "authorization" || n == "proxy-authorization" || n == "cookie" ||
           n == "set-cookie" || n == "x-upload-key";
}

// Turns epoch milliseconds into the ISO text of their whole second with ".mmm" inserted before its
// last character: 1500 ms gives the text of second 1 with ".500".
std::string millisecondsTime(int64_t ms)
{
    std::string t = text::isoTime(ms / 1000);
    char frac[8];
    std::snprintf(frac, sizeof frac, ".%03d", static_cast<int>(ms % 1000));
    return t.insert(t.size() - 1, frac);
}

} // namespace

RequestLog::~RequestLog()
{
    if (file_)
        std::fclose(file_);
}

bool RequestLog::open(const std::string& path, std::string& error)
{
    // "a" makes every write land at the end of the file; "e" is glibc's close-on-exec flag.
    file_ = std::fopen(path.c_str(), "ae");
    if (!file_) {
        error = path + ": cannot open for appending";
        return false;
    }
    return true;
}

std::string RequestLog::redactQuery(const std::string& query)
{
    // Keys and values decoded exactly as the routes decode them.
    std::string out;
    bool first = true;
    // Keys are matched in decoded form (pair.key) but written with the raw key as sent, so
    // "%74oken=x" logs as "%74oken=[redacted]"; other pairs are copied raw.
    for (const text::QueryPair& pair : text::queryPairs(query, false)) {
        out += first ? "" : "&";
        first = false;
        const std::string rawKey = pair.raw.substr(0, pair.raw.find('='));
        if (!pair.hasValue)
            out += pair.raw;
        else if (secretKey(pair.key))
            out += rawKey + "=" + kRedacted;
        else if (lower(pair.key) == "identifier")
            out += rawKey + "=" + pushchannels::redact(pair.value);
        else
            out += pair.raw;
    }
    return out;
}

std::string RequestLog::redactPath(const std::string& path)
{
    // The path as the routes see it (decoded by the library, slashes
    // collapsed): a delete link's last part is its secret, however the path
    // was spelled.
    const std::string routed = text::collapseSlashes(httplib::detail::decode_url(path, false));
    // Example: "//d//abc/xyz" routes as "/d/abc/xyz", whose next slash is at index 6, so
    // "/d/abc/[redacted]" is returned; "/d/abc" alone has no secret part and is returned as sent.
    if (routed.compare(0, 3, "/d/") != 0)
        return path;
    const size_t secret = routed.find('/', 3);
    if (secret == std::string::npos)
        return path;
    return routed.substr(0, secret + 1) + kRedacted;
}

std::string RequestLog::redactUrl(const std::string& url)
{
    // scheme://host/path?query, or a bare path.
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : url.find_first_of("/?#", scheme + 3);
    if (start == std::string::npos)
        return url;
    const size_t query = url.find('?', start);
    const size_t fragment = url.find('#', start);
    const size_t pathEnd = std::min(query, fragment);
    std::string out = url.substr(0, start) + redactPath(url.substr(start, pathEnd - start));
    if (query != std::string::npos && query < fragment)
        out += "?" + redactQuery(url.substr(query + 1, fragment == std::string::npos
                                                           ? std::string::npos
                                                           : fragment - query - 1));
    if (fragment != std::string::npos)
        out += url.substr(fragment);
    return out;
}

void RequestLog::write(const httplib::Request& req, const httplib::Response& res)
{
    if (!file_)
        return;
    // The path and query as the client sent them (not decoded), but for
    // their secrets.
    std::string query;
    const size_t q = req.target.find('?');
    if (q != std::string::npos)
        query = redactQuery(req.target.substr(q + 1));
    const std::string path = redactPath(req.target.substr(0, q));

    // Repeated headers are joined into one value with ", ", and the std::map orders the logged
    // headers by name.
    std::map<std::string, std::string> headers;
    // A Content-Length the pre-routing handler set itself is left out, so the log shows the
    // headers the client sent.
    for (const auto& h : req.headers) {
        // httplib files the connection's addresses among the headers.
        if (h.first == "REMOTE_ADDR" || h.first == "REMOTE_PORT" || h.first == "LOCAL_ADDR" ||
            h.first == "LOCAL_PORT" ||
            (h.first == "Content-Length" && RequestStats::lengthSupplied()))
            continue;
        std::string value = secretHeader(h.first) ? kRedacted : h.second;
        // The Referer is not a secret header, so its URL is kept but with its path and query
        // redacted like the request's own.
        if (lower(h.first) == "referer")
            value = redactUrl(value);
        auto it = headers.find(h.first);
        if (it == headers.end())
            headers.emplace(h.first, value);
        else
            it->second += ", " + value;
    }
    JsonObject headerJson;
    for (const auto& h : headers)
        headerJson.add(h.first, h.second);

    uint64_t bodySize = req.get_header_value<uint64_t>("Content-Length");
    // The largest of the declared length, the bytes the handler counted and the stored body, so a
    // body the handler read itself is still counted.
    bodySize = std::max<uint64_t>({bodySize, RequestStats::bodyBytes(), req.body.size()});

    JsonObject line;
    // Falls back to the current time when RequestStats was not reset for this request, which gives
    // a duration near zero.
    const int64_t started = RequestStats::startMilliseconds();
    const int64_t finished = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    line.add("time", millisecondsTime(started))
        .add("remote", req.remote_addr)
        .add("method", req.method)
        .add("path", path)
        .add("query", query)
        .add("headers", headerJson.value())
        .add("body_size", Json(bodySize))
        .add("status", static_cast<int64_t>(res.status))
        .add("duration_ms", finished - started);
    if (!RequestStats::file().empty())
        line.add("file", json::parse(RequestStats::file()));
    const std::string text = line.str() + "\n";
    // Clears this thread's stats before the worker takes its next request; only the write is under
    // the lock, so lines never interleave, and fflush puts each line in the file at once.
    RequestStats::clear();
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}
