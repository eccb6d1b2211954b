// SPDX-License-Identifier: GPL-3.0-or-later
// Plain C++ and POSIX only: the launcher is built from this too.
#include "core/instancesocket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folder(std::string* why)
{
    // An empty XDG_RUNTIME_DIR counts as unset; a set one is used as it is and is not created.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    const passwd* user = getpwuid(getuid());
    if (!user) {
        *why = "this user has no name";
        return {};
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp");
    // Trailing slashes go, so "/tmp//" becomes "/tmp", while "/" alone stays.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    dir += std::string("/runtime-") + user->pw_name;
    // Made private from the start; one that is there already is checked.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        *why = dir + ": " + std::strerror(errno);
        return {};
    }
    return dir;
}

} // namespace

std::string InstanceSocket::path(std::string* why)
{
    std::string ignored;
    // Writes go to the caller's string when one is given and to a local one otherwise, so the
    // checks below need no null tests.
    std::string& reason = why ? *why : ignored;
    const std::string dir = folder(&reason);
    if (dir.empty())
        return {};
    struct stat st {};
    // lstat does not follow links, so a symbolic link reports as a link and fails the S_ISDIR
    // test.
    if (lstat(dir.c_str(), &st) != 0) {
        reason = dir + ": " + std::strerror(errno);
        return {};
    }
    if (!S_ISDIR(st.st_mode)) {
        reason = dir + " is not a folder";
        return {};
    }
    if (st.st_uid != getuid()) {
        reason = dir + " belongs to another user";
        return {};
    }
    // Any group or other permission bit is refused, so 0755 fails and only 0700 or less passes.
    if ((st.st_mode & 077) != 0) {
        reason = dir + " is open to other users";
        return {};
    }
    // The numeric uid is in the name, for example "…/zorvane-1000.socket" for uid 1000.
    return dir + "/zorvane-" + std::to_string(getuid()) + ".socket";
}

std::string InstanceSocket::terminalText(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    const auto* c = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = c + bytes.size();
    while (c < end) {
        if (*c < 0x80) {
            // Keeps 0x20 to 0x7e, line feeds and tabs; CR, ESC and DEL become '?'.
            const bool shown = (*c >= 0x20 && *c != 0x7f) || *c == '\n' || *c == '\t';
            out += shown ? char(*c) : '?';
            ++c;
            continue;
        }
        // One UTF-8 sequence: its length, its code point and whether it is
        // the shortest form of a character (not a surrogate, not past 10FFFF).
        const int follow = (*c >> 5) == 0x6 ? 1 : (*c >> 4) == 0xe ? 2 : (*c >> 3) == 0x1e ? 3 : -1;
        // The payload bits of the lead byte: five for 110xxxxx, four for 1110xxxx, three for
        // 11110xxx.
        unsigned point = follow == 1 ? (*c & 0x1f) : follow == 2 ? (*c & 0x0f) : (*c & 0x07);
        // end - c > follow requires all follow continuation bytes to be present after the lead
        // byte.
        bool valid = follow > 0 && end - c > follow;
        for (int i = 1; valid && i <= follow; ++i) {
            // Every continuation byte must have the form 10xxxxxx.
            valid = (c[i] >> 6) == 0x2;
            point = (point << 6) | (c[i] & 0x3f);
        }
        static const unsigned least[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values above
        // 10FFFF. point >= 0xa0 also refuses C1 controls, which are encoded as C2 80 to C2 9F.
        valid = valid && point >= least[follow] && point <= 0x10ffff &&
                !(point >= 0xd800 && point <= 0xdfff) && point >= 0xa0;
        if (valid) {
            out.append(reinterpret_cast<const char*>(c), size_t(follow + 1));
            c += follow + 1;
        } else {
            out += '?';
            ++c;
        }
    }
    return out;
}

std::string InstanceSocket::answerHeader(int status, unsigned long long length)
{
    // For example, status 0 with length 12 gives "0 12\n".
    return std::to_string(status) + ' ' + std::to_string(length) + '\n';
}

bool InstanceSocket::readAnswerHeader(const std::string& received, size_t headerEnd, int* status,
                                      long long* length)
{
    // Two decimal numbers and one space between, nothing else: the status
    // may be negative, the length may not.
    const std::string line = received.substr(0, headerEnd);
    const size_t space = line.find(' ');
    // Refuses a line with no space, a leading space or a trailing space.
    if (space == std::string::npos || space == 0 || space + 1 == line.size())
        return false;
    const std::string first = line.substr(0, space), second = line.substr(space + 1);
    // At most 18 digits keeps each value below 10^18, so strtoll cannot overflow; a lone "-" fails
    // because no digits follow it.
    const auto digits = [](const std::string& text, size_t from) {
        return text.size() > from && text.size() - from <= 18 &&
               text.find_first_not_of("0123456789", from) == std::string::npos;
    };
    if (!digits(first, first[0] == '-' ? 1 : 0) || !digits(second, 0))
        return false;
    const long long code = std::strtoll(first.c_str(), nullptr, 10);
    // The status must fit an int; the length needs no range test because it has 18 digits at most
    // and no sign.
    if (code < -2147483647LL || code > 2147483647LL)
        return false;
    *status = int(code);
    *length = std::strtoll(second.c_str(), nullptr, 10);
    return true;
}
