// SPDX-License-Identifier: GPL-3.0-or-later
// The program's front door. A start that only asks the running instance for
// something ("--capture-region", "show", a "capture" job) hands the request over the
// instance's socket and ends, without loading the toolkit or anything else
// the application needs: a few milliseconds instead of a whole start. Every
// other start, and these when no instance answers, loads the application
// (zorvane-app.so beside this program) in this same process.
#include "core/instancesocket.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int timeoutMs = 2000;

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
        const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// A connection to the running instance, or -1 when none answers.
int connectToInstance()
{
    // A folder that another user could reach is not used: the application
    // is loaded instead and says why.
    const std::string path = InstanceSocket::path();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A JSON string holding text (UTF-8 passes through; the instance checks it).
std::string jsonString(const char* text)
{
    std::string out = "\"";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += char(*c);
        } else if (*c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", *c);
            out += escaped;
        } else {
            out += char(*c);
        }
    }
    return out + '"';
}

// Well-formed UTF-8, which is what the instance reads; other bytes are left
// to the application, which reads them in the locale's encoding.
bool isUtf8(const char* text)
{
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c;) {
        int follow = *c < 0x80           ? 0
                     : (*c >> 5) == 0x6  ? 1
                     : (*c >> 4) == 0xe  ? 2
                     : (*c >> 3) == 0x1e ? 3
                                         : -1;
        if (follow < 0 || (follow == 1 && *c < 0xc2))
            return false;
        ++c;
        for (; follow > 0; --follow, ++c) {
            if ((*c >> 6) != 0x2)
                return false;
        }
    }
    return true;
}

// A command of one line ("capture-region"): true once the instance has it.
bool handCommand(const char* line)
{
    const int fd = connectToInstance();
    if (fd < 0)
        return false;
    const bool sent = writeAll(fd, line);
    close(fd);
    return sent;
}

// A capture job, read by the instance as this folder would read it. Its
// answer is "<status> <length>" and a line end, then length bytes: what the
// job printed, or its error for status 2. -1 when no instance answers.
int handCaptureJob(int argc, char* argv[])
{
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd) || !isUtf8(cwd))
        return -1;
    for (int i = 2; i < argc; ++i) {
        if (!isUtf8(argv[i]))
            return -1;
    }
    // The folder first, then the arguments after "capture".
    std::string line = "capture-in [" + jsonString(cwd);
    for (int i = 2; i < argc; ++i)
        line += ',' + jsonString(argv[i]);
    line += "]\n";
    const int fd = connectToInstance();
    if (fd < 0)
        return -1;
    if (!writeAll(fd, line)) {
        close(fd);
        return -1;
    }
    // The job takes as long as the user does.
    std::string received;
    char buffer[65536];
    long long length = -1;
    int status = -1;
    size_t headerEnd = std::string::npos;
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        received.append(buffer, size_t(n));
        if (headerEnd == std::string::npos &&
            (headerEnd = received.find('\n')) != std::string::npos) {
            if (!InstanceSocket::readAnswerHeader(received, headerEnd, &status, &length))
                break;
        }
        if (headerEnd != std::string::npos &&
            received.size() - headerEnd - 1 >= static_cast<unsigned long long>(length)) {
            close(fd);
            const std::string output = received.substr(headerEnd + 1, size_t(length));
            if (status == 2) {
                // The error line, without the line ends around it.
                size_t begin = output.find_first_not_of(" \t\r\n");
                size_t end = output.find_last_not_of(" \t\r\n");
                const std::string text = begin == std::string::npos
                                             ? std::string()
                                             : output.substr(begin, end - begin + 1);
                std::fprintf(stderr, "zorvane: %s\n", InstanceSocket::terminalText(text).c_str());
            } else {
                // A picture (--raw) goes to a file or a pipe as it is; a
                // terminal gets no control characters from another process.
                const std::string shown =
                    isatty(STDOUT_FILENO) ? InstanceSocket::terminalText(output) : output;
                std::fwrite(shown.data(), 1, shown.size(), stdout);
                std::fflush(stdout);
            }
            return status;
        }
    }
    close(fd);
    std::fprintf(stderr, "zorvane: the running Zorvane gave no answer\n");
    return 2;
}

// The instance's command for a start that only asks it for something, or
// none.
const char* handedOverCommand(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--capture-region") == 0)
        return "capture-region\n";
    // Its window; "open" without files is the desktop entry's start.
    if (argc == 2 && (std::strcmp(argv[1], "show") == 0 || std::strcmp(argv[1], "open") == 0))
        return "show\n";
    return nullptr;
}

// A capture job that the instance can take as it is: help and other
// questions about the command are answered by the application itself.
bool isCaptureJob(int argc, char* argv[])
{
    if (argc < 2 || std::strcmp(argv[1], "capture") != 0)
        return false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return false;
    }
    return true;
}

std::string programFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    std::string folder(path);
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

} // namespace

int main(int argc, char* argv[])
{
    if (const char* command = handedOverCommand(argc, argv); command && handCommand(command))
        return 0;
    if (isCaptureJob(argc, argv)) {
        const int status = handCaptureJob(argc, argv);
        if (status >= 0)
            return status;
    }
    const std::string library = programFolder() + "/zorvane-app.so";
    void* application = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!application) {
        std::fprintf(stderr, "zorvane: cannot load %s: %s\n", library.c_str(), dlerror());
        return 1;
    }
    using Main = int (*)(int, char**);
    const auto run = reinterpret_cast<Main>(dlsym(application, "zorvane_main"));
    if (!run) {
        std::fprintf(stderr, "zorvane: %s has no entry point\n", library.c_str());
        return 1;
    }
    return run(argc, argv);
}
