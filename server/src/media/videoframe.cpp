// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/videoframe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace videoframe {

namespace {

// The first ffmpeg on PATH (absolute folders only).
std::string findFfmpeg()
{
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
            continue;
        const std::string candidate = folder + "/ffmpeg";
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

const std::string& ffmpeg()
{
    static const std::string program = findFfmpeg();
    return program;
}

// Runs the program with args (no shell), its output to /dev/null and no
// descriptor of the server's; true when it exits with 0 within the time.
bool run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    // The server blocks its stop signals and ignores SIGPIPE and SIGXFSZ:
    // the child starts with neither.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0].c_str(), &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0)
        return false;
    // Before it has read much of anything: memory, CPU time, the size of
    // what it writes, no core file.
    const rlim_t memory = rlim_t(1024) * 1024 * 1024, output = rlim_t(16) * 1024 * 1024,
                 seconds = 2 * kTimeLimit.count();
    const struct rlimit memoryLimit {memory, memory}, cpuLimit{seconds, seconds},
        outputLimit{output, output}, noCore{0, 0};
    ::prlimit(pid, RLIMIT_AS, &memoryLimit, nullptr);
    ::prlimit(pid, RLIMIT_CPU, &cpuLimit, nullptr);
    ::prlimit(pid, RLIMIT_FSIZE, &outputLimit, nullptr);
    ::prlimit(pid, RLIMIT_CORE, &noCore, nullptr);

    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::string detect(const std::string& path)
{
    unsigned char head[12] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::string();
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n >= 12 && std::memcmp(head + 4, "ftyp", 4) == 0)
        return "mp4";
    if (n >= 4 && std::memcmp(head, "\x1a\x45\xdf\xa3", 4) == 0)
        return "webm";
    return std::string();
}

bool available()
{
    return !ffmpeg().empty();
}

bool extract(const std::string& source, const std::string& format, const std::string& target,
             int box)
{
    if (!available() || (format != "mp4" && format != "webm"))
        return false;
    const std::string side = std::to_string(box);
    // The demuxer is named, never guessed from the content, and only plain
    // files may be opened: a file cannot turn into a playlist that reaches
    // elsewhere. Paths go in as "file:" URLs, so that no colon in them is
    // read as a protocol.
    return run({ffmpeg(), "-nostdin", "-hide_banner", "-loglevel", "error", "-threads", "1",
                "-protocol_whitelist", "file", "-f", format == "mp4" ? "mov" : "matroska", "-i",
                "file:" + source, "-map", "0:v:0", "-an", "-sn", "-dn", "-frames:v", "1", "-vf",
                "scale=w=" + side + ":h=" + side + ":force_original_aspect_ratio=decrease",
                "-f", "image2", "-update", "1", "-c:v", "png", "-y", "file:" + target});
}

} // namespace videoframe
