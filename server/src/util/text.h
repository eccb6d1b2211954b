// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Text helpers for URLs, HTML, form bodies and file names.
namespace text {

std::string htmlEscape(const std::string& s);
// Percent-encodes everything but RFC 3986 unreserved characters.
std::string urlEncode(const std::string& s);
// Decodes valid %XX escapes (others stay as they are); '+' becomes a space
// only when plusIsSpace is set.
// Value of one hexadecimal digit, -1 for any other character.
int hexDigit(char c);
std::string percentDecode(const std::string& s, bool plusIsSpace);
// One "key=value" piece of a query or form body: as sent, and decoded.
struct QueryPair {
    std::string raw;
    std::string key;
    std::string value;
    bool hasValue = false;
};
// Every '&'-separated piece, empty ones included, in order.
std::vector<QueryPair> queryPairs(const std::string& query, bool plusIsSpace);
// application/x-www-form-urlencoded as browsers send it.
std::multimap<std::string, std::string> parseForm(const std::string& body);
// The query of a request target ("path?query"); '+' stays a plus sign, as
// the app percent-encodes its values ('+' included).
std::multimap<std::string, std::string> parseQuery(const std::string& target);
std::string formValue(const std::multimap<std::string, std::string>& form, const std::string& key);

std::string sanitizeUtf8(const std::string& s);
// A text as both databases store it alike: valid UTF-8 without NUL
// characters (PostgreSQL holds neither); each invalid byte and each NUL
// becomes U+FFFD.
std::string storable(const std::string& s);
std::string truncateUtf8(const std::string& s, size_t maxBytes);
// A display name from a client-supplied file name: no directories, no
// control characters, at most 255 bytes, never empty.
std::string sanitizeFilename(const std::string& name);
// "type/subtype" lower-cased, or empty when the text is not a media type.
std::string normalizeMime(const std::string& contentType);
std::string mimeForName(const std::string& name);
bool isInlineImage(const std::string& mime);
// Content-Disposition value with an ASCII fallback and the UTF-8 name.
std::string contentDisposition(bool attachment, const std::string& name);

std::string collapseSlashes(const std::string& path);
std::string trim(const std::string& s);
std::vector<std::string> split(const std::string& s, char separator);
bool isDigits(const std::string& s);
bool parseInt64(const std::string& s, int64_t& value);
// "100M" and the like: bytes with an optional K, M, G or T (powers of
// 1024); "0" and "none" mean no limit (0).
bool parseSize(const std::string& value, int64_t& bytes);
std::string formatBytes(int64_t bytes);
std::string isoTime(int64_t unixSeconds);
int64_t now();

} // namespace text
