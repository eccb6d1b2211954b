// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include <cstdio>

// Parsing is one left-to-right pass that appends to positional_, values_ and flags_ as it goes. It
// stops at the first error and keeps whatever was gathered before it.
bool Arguments::parse(const std::vector<std::string>& words,
                      const std::set<std::string>& valueOptions, const std::set<std::string>& flags,
                      std::string& error)
{
    bool onlyPositional = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Only the first "--" switches to positional mode. A second "--" fails this test and is
        // kept as a positional word.
        if (w == "--" && !onlyPositional) {
            onlyPositional = true; // everything after "--" is a positional word
            continue;
        }
        // A word is read as an option only when it is longer than two characters and starts with
        // "--". So a bare "--" already handled above, "-" or "-x" all become positional words.
        if (!onlyPositional && w.size() > 2 && w.compare(0, 2, "--") == 0) {
            std::string name = w, value;
            const size_t eq = w.find('=');
            const bool inlineValue = eq != std::string::npos;
            // The split is at the first '=', so "--message=a=b" gives the value "a=b".
            // "--message=" gives an empty value, which parsing accepts.
            if (inlineValue) {
                name = w.substr(0, eq);
                value = w.substr(eq + 1);
            }
            if (valueOptions.count(name)) {
                if (!inlineValue) {
                    // "--message --data DIR" misses its value (use --message=TEXT
                    // for a text that looks like an option).
                    const bool nextIsOption =
                        i + 1 < words.size() &&
                        (valueOptions.count(words[i + 1]) || flags.count(words[i + 1]));
                    // The next word becomes the value unless it is a known option or flag. An
                    // unknown "--x" after a value option is taken as the value, as is a missing
                    // one only when the line ends.
                    if (i + 1 >= words.size() || nextIsOption) {
                        error = name + " needs a value";
                        return false;
                    }
                    value = words[++i];
                }
                // A value option given twice is rejected whether each use was inline or not. A
                // repeated flag just lands in the set again.
                if (values_.count(name)) {
                    error = name + " is given twice";
                    return false;
                }
                values_[name] = value;
            } else if (flags.count(name) && !inlineValue) {
                flags_.insert(name);
            } else {
                error = "unknown option " + name;
                return false;
            }
        } else {
            positional_.push_back(w);
        }
    }
    return true;
}

// The fallback is used only when the option never appeared. "--name=" stores and returns an empty
// string.
std::string Arguments::value(const std::string& option, const std::string& fallback) const
{
    auto it = values_.find(option);
    return it == values_.end() ? fallback : it->second;
}

namespace commands {

// Status 2 marks a command line that cannot be taken, and the message points to the usage text.
int bad(const std::string& message)
{
    std::fprintf(stderr, "zorvane-cloud: %s\n(run \"zorvane-cloud help\" for the usage)\n",
                 message.c_str());
    return 2;
}

// Status 1 marks a command that was well formed but could not be carried out.
int fail(const std::string& message)
{
    std::fprintf(stderr, "zorvane-cloud: %s\n", message.c_str());
    return 1;
}

} // namespace commands
