// SPDX-License-Identifier: GPL-3.0-or-later
#include "json.h"

#include "text.h"

#include <cstdio>

namespace json {

std::string quote(const std::string& raw)
{
    // The text passes through text::sanitizeUtf8 first; bytes above 0x7f are then copied
    // unchanged.
    const std::string text = text::sanitizeUtf8(raw);
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '<': // keeps a reply harmless should anything ever render it as HTML
            out += "\\u003c";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace json

// The value is always quoted as a JSON string, so a number passed as text is written as a string.
JsonObject& JsonObject::add(const std::string& key, const std::string& value)
{
    return addRaw(key, json::quote(value));
}

JsonObject& JsonObject::add(const std::string& key, const char* value)
{
    return add(key, std::string(value));
}

// The value goes in as it is and must already be valid JSON; each member after the first is
// preceded by a comma.
JsonObject& JsonObject::addRaw(const std::string& key, const std::string& value)
{
    if (!body_.empty())
        body_ += ',';
    body_ += json::quote(key) + ':' + value;
    return *this;
}
