// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// Command-line words after the command: positional words, "--name value"
// options and "--flag" switches, checked against what the command accepts.
class Arguments {
public:
    // valueOptions take a value; flags do not. False with error set on an
    // unknown option or a missing value.
    bool parse(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flags, std::string& error);

    const std::vector<std::string>& positional() const { return positional_; }
    bool has(const std::string& option) const { return values_.count(option) > 0; }
    std::string value(const std::string& option, const std::string& fallback = {}) const;
    bool flag(const std::string& name) const { return flags_.count(name) > 0; }

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
};

namespace commands {
// A command line the command cannot take: the message and where the usage
// is, on standard error; exit status 2.
int bad(const std::string& message);
// A command that could not be carried out: the message; exit status 1.
int fail(const std::string& message);
} // namespace commands
