// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The sub-commands of zorvane-cloud. Each returns the process exit code:
// 0 success, 1 failure, 2 bad command line.
namespace commands {

int serve(const std::vector<std::string>& args);
int user(const std::vector<std::string>& args);
int push(const std::vector<std::string>& args);
int keygen(const std::vector<std::string>& args);
int publishUpdate(const std::vector<std::string>& args);
int hits(const std::vector<std::string>& args);
int migrate(const std::vector<std::string>& args);
void usage(bool toError);
std::string defaultDataDir();

} // namespace commands
