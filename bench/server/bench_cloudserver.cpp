// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of zorvane-cloud on this machine. Prints, never fails.
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

class Server {
public:
    bool start(const std::string& dataDir, const std::vector<std::string>& extra)
    {
        int out[2];
        if (pipe(out) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {ZORVANE_CLOUD_BIN, "serve",  "--listen",
                                         "127.0.0.1:0",     "--data", dataDir};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc =
            posix_spawn(&pid_, ZORVANE_CLOUD_BIN, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0)
            return false;
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        const size_t colon = line.rfind(':');
        if (line.rfind("listening on http://", 0) != 0 || colon == std::string::npos)
            return false;
        port_ = std::atoi(line.c_str() + colon + 1);
        return port_ > 0;
    }
    ~Server()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    long status(const char* field) const
    {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(f, line))
            if (line.rfind(field, 0) == 0)
                return std::atol(line.c_str() + std::string(field).size());
        return -1;
    }
    long rssKb() const { return status("VmRSS:"); }
    long peakKb() const { return status("VmHWM:"); }
    long threads() const { return status("Threads:"); }
    void resetPeak() const
    {
        std::ofstream("/proc/" + std::to_string(pid_) + "/clear_refs") << "5";
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

void longPolls(const std::string& dataDir)
{
    const int clients = 200;
    Server server;
    if (!server.start(dataDir + "/polls", {"--poll-timeout", "6"})) {
        std::printf("long polls: server did not start\n");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long idle = server.rssKb();
    const long idleThreads = server.threads();
    server.resetPeak();
    std::atomic<int> answered{0}, failed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(30, 0);
            char uuid[40];
            std::snprintf(uuid, sizeof uuid, "%032d", i);
            auto r = client.Get(std::string("/push/?identifier=zorvaneanonymousUser,zorvane") +
                                uuid + "&ncrnd=1");
            (r && r->status == 200 ? answered : failed)++;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const long waiting = server.rssKb();
    httplib::Client probe("127.0.0.1", server.port());
    const auto t0 = Clock::now();
    auto page = probe.Get("/en/faq/");
    const double latency = seconds(t0) * 1000;
    for (auto& t : threads)
        t.join();
    std::printf("long polls: %d clients waiting\n", clients);
    std::printf("  server RSS idle %.1f MiB, with %d waiting %.1f MiB (growth %.1f MiB, peak "
                "%.1f MiB)\n",
                idle / 1024.0, clients, waiting / 1024.0, (waiting - idle) / 1024.0,
                server.peakKb() / 1024.0);
    std::printf("  server threads %ld; a page request while they wait took %.1f ms (%s)\n",
                idleThreads, latency, page && page->status == 200 ? "200" : "failed");
    std::printf("  polls answered at their timeout: %d, failed: %d\n", answered.load(),
                failed.load());
}

void writeRandomFile(const std::string& path, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    std::mt19937_64 random(42);
    std::vector<uint64_t> block(1 << 16);
    size_t written = 0;
    while (written < size) {
        for (auto& v : block)
            v = random();
        const size_t n = std::min(size - written, block.size() * sizeof(uint64_t));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        written += n;
    }
}

double copySeconds(const std::string& from, const std::string& to)
{
    const auto t0 = Clock::now();
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::vector<char> buf(1 << 16);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        out.write(buf.data(), in.gcount());
    }
    out.close();
    return seconds(t0);
}

void bigUpload(const std::string& dataDir)
{
    const size_t size = 104857600;
    const std::string file = dataDir + "/upload.bin";
    writeRandomFile(file, size);
    const double copy = copySeconds(file, dataDir + "/copy.bin");

    Server server;
    if (!server.start(dataDir + "/upload", {})) {
        std::printf("upload: server did not start\n");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long before = server.rssKb();
    server.resetPeak();

    const std::string head = "--B\r\nContent-Disposition: form-data; name=\"file\"; "
                             "filename=\"upload.bin\"\r\nContent-Type: "
                             "application/octet-stream\r\n\r\n";
    const std::string tail = "\r\n--B--\r\n";
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buf(256 * 1024);
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(120, 0);
    client.set_write_timeout(120, 0);
    const auto t0 = Clock::now();
    auto result = client.Post(
        "/api/upload.php", head.size() + size + tail.size(),
        [&](size_t offset, size_t length, httplib::DataSink& sink) {
            if (offset < head.size())
                return sink.write(head.data() + offset, head.size() - offset);
            if (offset >= head.size() + size)
                return sink.write(tail.data() + (offset - head.size() - size),
                                  tail.size() - (offset - head.size() - size));
            in.read(buf.data(), static_cast<std::streamsize>(std::min(length, buf.size())));
            return sink.write(buf.data(), static_cast<size_t>(in.gcount()));
        },
        "multipart/form-data; boundary=B");
    const double upload = seconds(t0);
    const bool ok = result && result->body.find("\"success\":\"true\"") != std::string::npos;
    const double mib = size / 1048576.0;
    std::printf("upload of 100 MiB on loopback: %s\n", ok ? "stored" : "FAILED");
    std::printf("  server RSS before %.1f MiB, peak while streaming %.1f MiB (growth %.1f MiB; "
                "target <= 32 MB)\n",
                before / 1024.0, server.peakKb() / 1024.0, (server.peakKb() - before) / 1024.0);
    std::printf("  upload %.2f s = %.0f MiB/s; disk copy of the same file %.2f s = %.0f MiB/s "
                "(upload takes %.1fx the copy time)\n",
                upload, mib / upload, copy, mib / copy, upload / copy);
}

} // namespace

int main()
{
    std::string dir = (std::filesystem::temp_directory_path() / "zorvane-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::printf("no temporary directory\n");
        return 0;
    }
    signal(SIGPIPE, SIG_IGN);
    longPolls(dir);
    bigUpload(dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
