// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/text.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace text {

std::string htmlEscape(const std::string& raw)
{
    // Sanitized first so the output is valid UTF-8 whatever bytes came in. Every escape is ASCII,
    // so escaping keeps it valid.
    const std::string s = sanitizeUtf8(raw);
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string urlEncode(const std::string& s)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        // Each byte is tested on its own, so a multi-byte character is encoded byte by byte: "é"
        // (C3 A9) becomes %C3%A9, and a space becomes %20.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percentDecode(const std::string& s, bool plusIsSpace)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Both hex digits must exist and parse. A '%' in the last two positions is copied
        // literally, and so is "%G1".
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%2F" gives 2 * 16 + 15 = 47, which is '/'.
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && s[i] == '+') ? ' ' : s[i];
    }
    return out;
}

std::vector<QueryPair> queryPairs(const std::string& query, bool plusIsSpace)
{
    std::vector<QueryPair> pairs;
    for (const std::string& piece : split(query, '&')) {
        QueryPair pair;
        pair.raw = piece;
        // Without '=', substr up to npos makes the whole piece the key and hasValue stays false,
        // so "flag" and "flag=" differ only there.
        const size_t eq = piece.find('=');
        pair.hasValue = eq != std::string::npos;
        pair.key = percentDecode(piece.substr(0, eq), plusIsSpace);
        if (pair.hasValue)
            pair.value = percentDecode(piece.substr(eq + 1), plusIsSpace);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

namespace {

std::multimap<std::string, std::string> pairMap(const std::string& query, bool plusIsSpace)
{
    std::multimap<std::string, std::string> map;
    for (QueryPair& pair : queryPairs(query, plusIsSpace))
        if (!pair.raw.empty())
            map.emplace(std::move(pair.key), std::move(pair.value));
    return map;
}

} // namespace

std::multimap<std::string, std::string> parseForm(const std::string& body)
{
    return pairMap(body, true);
}

std::multimap<std::string, std::string> parseQuery(const std::string& target)
{
    const size_t q = target.find('?');
    if (q == std::string::npos)
        return {};
    // Without '?' the result is an empty map. Everything after the first '?' is the query,
    // including any later '?'.
    return pairMap(target.substr(q + 1), false);
}

std::string formValue(const std::multimap<std::string, std::string>& form, const std::string& key)
{
    auto it = form.find(key);
    // A missing key and a key with an empty value both give an empty string. With repeated keys
    // only one of the values is returned.
    return it == form.end() ? std::string() : it->second;
}

std::string sanitizeUtf8(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            len = 2;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            len = 3;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            len = 4;
            cp = c & 0x07;
        }
        // A lead byte that matches no pattern leaves len at 0 and is rejected, for example a stray
        // continuation byte or 0xF8 and above. A sequence cut off by the end of the string is
        // rejected too.
        bool valid = len > 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) {
            // Each continuation byte must look like 10xxxxxx, and its low six bits extend the code
            // point.
            if ((p[i + k] & 0xc0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (p[i + k] & 0x3f);
        }
        if (valid) {
            // Overlong forms, surrogates and values past U+10FFFF are invalid.
            if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
                (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
                valid = false;
        }
        if (valid) {
            out.append(s, i, len);
            i += len;
        } else {
            // Only one byte is replaced and skipped, so the bytes after it are checked afresh:
            // "\xC0\xAF" is overlong, so C0 becomes U+FFFD, then the lone AF becomes a second
            // U+FFFD.
            out += "\xef\xbf\xbd";
            ++i;
        }
    }
    return out;
}

std::string storable(const std::string& s)
{
    const std::string valid = sanitizeUtf8(s);
    // NUL is valid UTF-8 and survives sanitizing, so a second pass runs only when a NUL is
    // present.
    if (valid.find('\0') == std::string::npos)
        return valid;
    std::string out;
    out.reserve(valid.size() + 16);
    for (char c : valid) {
        if (c)
            out += c;
        else
            out += "\xef\xbf\xbd";
    }
    return out;
}

std::string truncateUtf8(const std::string& s, size_t maxBytes)
{
    if (s.size() <= maxBytes)
        return s;
    size_t end = maxBytes;
    // Backs up over continuation bytes so the cut lands on a character start. For "abcé" cut at 4
    // bytes, s[4] is A9, so end falls to 3 and the result is "abc".
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xc0) == 0x80)
        --end;
    return s.substr(0, end);
}

std::string sanitizeFilename(const std::string& name)
{
    std::string s = sanitizeUtf8(name);
    // Either separator counts, so "C:\docs\a.txt" and "../a.txt" both keep only "a.txt".
    size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    std::string clean;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f)
            clean += c;
    }
    // Trimmed before the 255-byte cut. A name made only of control characters or blanks ends up
    // empty and becomes "file".
    clean = truncateUtf8(trim(clean), 255);
    if (clean.empty() || clean == "." || clean == "..")
        clean = "file";
    return clean;
}

std::string normalizeMime(const std::string& contentType)
{
    // Parameters after ';' are dropped and the case is lowered: "Text/HTML; charset=utf-8" gives
    // "text/html".
    std::string t = trim(contentType.substr(0, contentType.find(';')));
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t.empty() || t.size() > 127)
        return std::string();
    size_t slash = t.find('/');
    // There must be exactly one '/', with text on both sides: "text/", "/html" and "a/b/c" are all
    // rejected.
    if (slash == std::string::npos || slash == 0 || slash + 1 == t.size() ||
        t.find('/', slash + 1) != std::string::npos)
        return std::string();
    for (char c : t)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' ||
              std::string("!#$&^_.+-").find(c) != std::string::npos))
            return std::string();
    return t;
}

std::string mimeForName(const std::string& name)
{
    static const std::map<std::string, std::string> types = {
        {"png", "image/png"},       {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},     {"gif", "image/gif"},
        {"bmp", "image/bmp"},       {"webp", "image/webp"},
        {"svg", "image/svg+xml"},   {"ico", "image/vnd.microsoft.icon"},
        {"mp4", "video/mp4"},       {"webm", "video/webm"},
        {"txt", "text/plain"},      {"html", "text/html"},
        {"htm", "text/html"},       {"pdf", "application/pdf"},
        {"zip", "application/zip"}, {"json", "application/json"},
        {"mp3", "audio/mpeg"},
    };
    // Only the last extension counts, and its case is ignored. "Photo.JPG" gives image/jpeg, while
    // "a.tar.gz" and a name without a dot get the octet-stream fallback.
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return "application/octet-stream";
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    auto it = types.find(ext);
    return it == types.end() ? "application/octet-stream" : it->second;
}

bool isInlineImage(const std::string& mime)
{
    // SVG can carry scripts, so it is downloaded rather than shown.
    return mime == "image/png" || mime == "image/jpeg" || mime == "image/gif" ||
           mime == "image/bmp" || mime == "image/webp" || mime == "image/vnd.microsoft.icon";
}

std::string contentDisposition(bool attachment, const std::string& name)
{
    std::string ascii;
    // Non-ASCII bytes and characters that would break the quoted value or read as an escape become
    // '_'. "résumé.pdf" goes out as filename "r__sum__.pdf" and as r%C3%A9sum%C3%A9.pdf in
    // filename*.
    for (unsigned char c : name)
        ascii += (c < 0x20 || c >= 0x7f || c == '"' || c == '\\' || c == '%')
                     ? '_'
                     : static_cast<char>(c);
    return std::string(attachment ? "attachment" : "inline") + "; filename=\"" + ascii +
           "\"; filename*=UTF-8''" + urlEncode(name);
}

std::string collapseSlashes(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    // Keeps the first slash of each run: "//a///b" becomes "/a/b".
    for (char c : path)
        if (!(c == '/' && !out.empty() && out.back() == '/'))
            out += c;
    return out;
}

std::string trim(const std::string& s)
{
    // Only space, tab, CR and LF count as blanks; an all-blank string gives an empty one.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string& s, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t pos = s.find(separator, start);
        // When pos is npos, the length is huge and substr takes the rest. So "" gives one empty
        // part, and "a,,b" gives "a", "", "b".
        parts.push_back(s.substr(start, pos - start));
        if (pos == std::string::npos)
            break;
        start = pos + 1;
    }
    return parts;
}

bool isDigits(const std::string& s)
{
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool parseInt64(const std::string& s, int64_t& value)
{
    // At most 18 digits keeps every accepted value below INT64_MAX, so stoll cannot go out of
    // range.
    if (!isDigits(s) || s.size() > 18)
        return false;
    value = std::stoll(s);
    return true;
}

bool parseSize(const std::string& value, int64_t& bytes)
{
    if (value == "none") {
        bytes = 0;
        return true;
    }
    std::string digits = value;
    int shift = 0;
    if (!digits.empty()) {
        const char unit =
            static_cast<char>(std::toupper(static_cast<unsigned char>(digits.back())));
        // The unit is read case-insensitively from the last character, which is removed only when
        // it is a unit.
        shift = unit == 'K' ? 10 : unit == 'M' ? 20 : unit == 'G' ? 30 : unit == 'T' ? 40 : 0;
        if (shift)
            digits.pop_back();
    }
    int64_t number = 0;
    // The bound INT64_MAX >> shift keeps the shift from overflowing. "100M" passes and gives 100
    // << 20 = 104857600; an empty string or a lone "M" fails.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
        !parseInt64(digits, number) || number > (INT64_MAX >> shift))
        return false;
    bytes = number << shift;
    return true;
}

std::string formatBytes(int64_t bytes)
{
    const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    double v = static_cast<double>(bytes);
    int u = 0;
    // Divides by 1024 until the value is under 1024 or reaches TiB: 1536 gives "1.5 KiB". Values
    // under 1024, negative ones included, print as whole bytes.
    while (v >= 1024 && u < 4) {
        v /= 1024;
        ++u;
    }
    char buf[32];
    if (u == 0)
        std::snprintf(buf, sizeof buf, "%lld B", static_cast<long long>(bytes));
    else
        std::snprintf(buf, sizeof buf, "%.1f %s", v, units[u]);
    return buf;
}

std::string isoTime(int64_t unixSeconds)
{
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // UTC, not local time: 0 gives 1970-01-01T00:00:00Z.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

int64_t now()
{
    // Whole seconds since the Unix epoch, read from the system clock.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace text
