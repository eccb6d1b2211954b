// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/pushchannels.h"

#include "util/crypto.h"
#include "util/text.h"

namespace pushchannels {

namespace {

const char kPrefix[] = "zorvane";

} // namespace

std::vector<std::string> names(const std::string& identifier)
{
    std::vector<std::string> out;
    for (const std::string& part : text::split(identifier, ',')) {
        const std::string name = text::trim(part);
        // Empty names and names over 200 bytes are skipped. Once 16 names are kept, every later
        // name is skipped as well, so the order in the identifier decides which ones survive.
        if (name.empty() || name.size() > 200 || out.size() >= 16)
            continue;
        out.push_back(name);
    }
    return out;
}

bool splitToken(const std::string& name, std::string& userId, std::string& token)
{
    const size_t prefix = sizeof kPrefix - 1;
    // The shortest accepted name is the prefix, one digit and 64 token characters, hence prefix +
    // 65.
    if (name.compare(0, prefix, kPrefix) != 0 || name.size() < prefix + 65)
        return false;
    token = name.substr(name.size() - 64);
    // The user id is everything between the prefix and the last 64 characters: the prefix + "42" +
    // 64 hex digits gives "42", and a non-digit id fails the check below.
    userId = name.substr(prefix, name.size() - 64 - prefix);
    return text::isDigits(userId) && crypto::isLowerHex(token, 64);
}

bool isBroadcast(const std::string& name)
{
    return name == "zorvaneanonymousUser" || name == "zorvaneregisterUser";
}

std::string redact(const std::string& identifier)
{
    // The names the poll would use, so that whatever is accepted as a token
    // is also hidden.
    std::string out;
    for (const std::string& name : names(identifier)) {
        std::string userId, token;
        out += out.empty() ? "" : ",";
        // Prefix and user id stay, so the log still shows whose channel it was; other names pass
        // unchanged.
        out += splitToken(name, userId, token) ? kPrefix + userId + "[redacted]" : name;
    }
    return out;
}

} // namespace pushchannels
