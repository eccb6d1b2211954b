// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/analytics.h"

#include "store/database.h"
#include "store/statement.h"
#include "util/text.h"

#include <cstdio>
#include <map>

namespace {

// The app sends its values without percent-encoding, so a value runs to the
// next '&'; valid %XX escapes are still decoded, '+' stays a plus sign.
std::multimap<std::string, std::string> parseHit(const std::string& body)
{
    // Splits on '&' only and skips pairs without '=' or with an empty name. Repeated names are all
    // kept: "t=a&t=b&x" gives two t entries and drops x.
    std::multimap<std::string, std::string> fields;
    for (const std::string& pair : text::split(body, '&')) {
        size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        fields.emplace(pair.substr(0, eq), text::percentDecode(pair.substr(eq + 1), false));
    }
    return fields;
}

// Joins every value of key with commas, in the multimap's order for equal keys (insertion order),
// so t=a and t=b give "a,b". The result is empty when the key is absent.
std::string all(const std::multimap<std::string, std::string>& f, const std::string& key)
{
    std::string out;
    auto range = f.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        out += (out.empty() ? "" : ",") + it->second;
    return out;
}

// fmt must contain exactly one %lld. Formatted output longer than 63 bytes is cut, and the label
// is appended after that.
std::string line(const char* fmt, long long n, const std::string& label)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf + label + "\n";
}

} // namespace

bool Analytics::record(const std::string& remote, const std::string& body)
{
    // The whole body is stored sanitised next to the extracted fields. Only t keeps every value;
    // the other fields keep what formValue returns.
    const auto f = parseHit(body);
    auto lock = db_.lock();
    Statement st(db_, "INSERT INTO hits(received, remote, body, cid, t, ec, ea, el, av, dp)"
                      " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, text::now())
        .bind(2, remote)
        .bind(3, text::sanitizeUtf8(body))
        .bind(4, text::sanitizeUtf8(text::formValue(f, "cid")))
        .bind(5, text::sanitizeUtf8(all(f, "t")))
        .bind(6, text::sanitizeUtf8(text::formValue(f, "ec")))
        .bind(7, text::sanitizeUtf8(text::formValue(f, "ea")))
        .bind(8, text::sanitizeUtf8(text::formValue(f, "el")))
        .bind(9, text::sanitizeUtf8(text::formValue(f, "av")))
        .bind(10, text::sanitizeUtf8(text::formValue(f, "dp")));
    return st.run();
}

std::string Analytics::summary()
{
    auto lock = db_.lock();
    std::string out;
    {
        Statement st(db_, "SELECT COUNT(*), COUNT(DISTINCT cid), MIN(received), MAX(received),"
                          " SUM(CASE WHEN ec != '' THEN 1 ELSE 0 END) FROM hits");
        // An empty table returns at once, before MIN and MAX would be read from no rows.
        if (!st.step() || st.integer(0) == 0)
            return "No hits yet.\n";
        out += line("hits: %lld", st.integer(0), "");
        out += line("clients: %lld", st.integer(1), "");
        out += line("events: %lld", st.integer(4), "");
        // Hits minus events counts the rows whose ec is empty.
        out += line("screen views only: %lld", st.integer(0) - st.integer(4), "");
        out += "first: " + text::isoTime(st.integer(2)) + "\n";
        out += "last: " + text::isoTime(st.integer(3)) + "\n";
    }
    out += "\nevents (category / action / label):\n";
    {
        Statement st(db_, "SELECT COUNT(*) AS n, ec, ea, el FROM hits WHERE ec != ''"
                          " GROUP BY ec, ea, el ORDER BY n DESC, ec, ea, el");
        while (st.step()) {
            // The label is omitted when empty: "ui / click" instead of "ui / click / ".
            std::string label = st.text(1) + " / " + st.text(2);
            if (!st.text(3).empty())
                label += " / " + st.text(3);
            out += line("%8lld  ", st.integer(0), label);
        }
    }
    out += "\napp versions (hits, clients, version):\n";
    {
        Statement st(db_, "SELECT COUNT(*) AS n, COUNT(DISTINCT cid), av FROM hits GROUP BY av"
                          " ORDER BY n DESC");
        while (st.step()) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%8lld  %6lld  ", static_cast<long long>(st.integer(0)),
                          static_cast<long long>(st.integer(1)));
            // "(none)" stands for hits sent without an av value.
            out += buf + (st.text(2).empty() ? std::string("(none)") : st.text(2)) + "\n";
        }
    }
    out += "\nplatforms (hits):\n";
    {
        Statement st(db_, "SELECT COUNT(*) AS n, dp FROM hits GROUP BY dp ORDER BY n DESC");
        while (st.step())
            out += line("%8lld  ", st.integer(0), st.text(1).empty() ? "(none)" : st.text(1));
    }
    return out;
}

std::string Analytics::last(int count)
{
    auto lock = db_.lock();
    // Newest first by id; count goes straight into LIMIT.
    Statement st(db_, "SELECT received, remote, body FROM hits ORDER BY id DESC LIMIT ?");
    st.bind(1, count);
    std::string out;
    while (st.step())
        out += text::isoTime(st.integer(0)) + " " + st.text(1) + " " + st.text(2) + "\n";
    return out;
}
