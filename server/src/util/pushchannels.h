// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The push channel names as the app spells them in a poll's identifier:
// "zorvane" + installation id, "zorvane" + user id + token, or a broadcast
// name. Read the same way by the push hub, the request log and the
// command line.
namespace pushchannels {

// The identifier's names as polls are served: each comma-separated name
// trimmed, empty and overlong ones dropped, at most 16.
std::vector<std::string> names(const std::string& identifier);
// "zorvane" + decimal user id + 64 lower-case hex digits of token.
bool splitToken(const std::string& name, std::string& userId, std::string& token);
bool isBroadcast(const std::string& name);
// The identifier's names with every token replaced, for logs and messages.
std::string redact(const std::string& identifier);

} // namespace pushchannels
