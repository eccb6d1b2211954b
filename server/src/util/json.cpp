// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/json.h"

#include "util/text.h"

namespace json {

std::string dump(const Json& value)
{
    // An indent of -1 gives compact text, ensure_ascii false keeps non-ASCII characters as raw
    // UTF-8, and the replace handler writes U+FFFD for bad bytes instead of throwing.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Both characters can only stand inside strings, where the escapes mean
    // the same.
    std::string out;
    out.reserve(text.size());
    // Bytes are scanned one by one. Both marks are ASCII, so they never sit inside a multi-byte
    // UTF-8 sequence.
    for (char c : text) {
        if (c == '<')
            out += "\\u003c";
        else if (c == '\x7f')
            out += "\\u007f";
        else
            out += c;
    }
    return out;
}

std::string quote(const std::string& text)
{
    return dump(Json(text::sanitizeUtf8(text)));
}

Json parse(const std::string& text)
{
    // With no callback and exceptions off, bad input yields a value whose is_discarded() is true
    // instead of a throw.
    return Json::parse(text, nullptr, false);
}

} // namespace json

JsonObject& JsonObject::add(const std::string& key, const std::string& value)
{
    value_[text::sanitizeUtf8(key)] = text::sanitizeUtf8(value);
    return *this;
}

JsonObject& JsonObject::add(const std::string& key, const char* value)
{
    return add(key, std::string(value));
}

JsonObject& JsonObject::add(const std::string& key, int64_t value)
{
    value_[text::sanitizeUtf8(key)] = value;
    return *this;
}

JsonObject& JsonObject::add(const std::string& key, Json value)
{
    value_[text::sanitizeUtf8(key)] = std::move(value);
    return *this;
}
