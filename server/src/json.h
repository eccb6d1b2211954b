// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace json {
// A JSON string literal, quotes included; invalid UTF-8 becomes U+FFFD.
std::string quote(const std::string& text);
} // namespace json

// Builds one JSON object whose members are added in order.
class JsonObject {
public:
    JsonObject& add(const std::string& key, const std::string& value);
    JsonObject& add(const std::string& key, const char* value);
    // value must already be JSON (an object or an array).
    JsonObject& addRaw(const std::string& key, const std::string& value);
    std::string str() const { return "{" + body_ + "}"; }

private:
    std::string body_;
};
