// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

// JSON values keep their members in the order they were added.
using Json = nlohmann::ordered_json;

namespace json {
// Compact JSON text of a value. Invalid UTF-8 in strings becomes U+FFFD;
// "<" is written as \u003c and DEL as \u007f, so that a reply stays
// harmless should anything ever render it as HTML.
std::string dump(const Json& value);
// A JSON string literal, quotes included.
std::string quote(const std::string& text);
// The value of a JSON text, or a discarded value when it is not JSON.
Json parse(const std::string& text);
} // namespace json

// Builds one JSON object whose members are added in order; text values are
// cleaned of invalid UTF-8 first.
class JsonObject {
public:
    JsonObject& add(const std::string& key, const std::string& value);
    JsonObject& add(const std::string& key, const char* value);
    JsonObject& add(const std::string& key, int64_t value);
    JsonObject& add(const std::string& key, Json value);
    const Json& value() const { return value_; }
    std::string str() const { return json::dump(value_); }

private:
    Json value_ = Json::object();
};
