// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"
#include "cli/commands.h"
#include "routes/routes.h"
#include "service/cloudserver.h"
#include "store/database.h"
#include "util/text.h"

#include <atomic>
#include <chrono>
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace commands {

namespace {

bool parseListen(const std::string& text, std::string& host, int& port)
{
    std::string portText;
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find("]:");
        if (close == std::string::npos)
            return false;
        host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else {
        // rfind keeps every colon but the last in the host, so an unbracketed "::1:80" gives host
        // "::1" and port 80.
        const size_t colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    int64_t value = 0;
    if (!text::parseInt64(portText, value) || value > 65535)
        return false;
    port = static_cast<int>(value);
    return !host.empty();
}

} // namespace

// Each option is checked and copied into Config, and a bad one returns before anything starts;
// options not given keep Config's defaults.
int serve(const std::vector<std::string>& words)
{
    Arguments a;
    std::string error;
    if (!a.parse(words,
                 {"--listen", "--data", "--database", "--public-url", "--threads", "--poll-timeout",
                  "--session-idle", "--sessions-per-user", "--sweep-interval"},
                 {"--no-analytics"}, error))
        return bad(error);
    if (!a.positional().empty())
        return bad("unexpected argument " + a.positional()[0]);
    Config config;
    if (a.has("--listen") && !parseListen(a.value("--listen"), config.host, config.port))
        return bad("--listen wants HOST:PORT, for example 127.0.0.1:8765 or [::1]:8765 "
                   "(port 0 picks a free one)");
    // defaultDataDir() is the fallback, and it can be empty, which the next check turns into a
    // command-line error.
    config.dataDir = a.value("--data", defaultDataDir());
    if (config.dataDir.empty())
        return bad("no data directory: set --data, XDG_DATA_HOME or HOME");
    const char* database = std::getenv("ZORVANE_CLOUD_DATABASE");
    config.database = a.value("--database", database ? database : "");
    if (!config.database.empty() && !Database::isPostgresUrl(config.database))
        return bad("--database wants a postgresql:// address");
    config.publicUrl = a.value("--public-url");
    if (a.has("--public-url")) {
        const std::string& u = config.publicUrl;
        // compare with a count past the end compares only what is there, so a short value such as
        // "http" fails here without an out-of-range access.
        if (u.compare(0, 7, "http://") != 0 && u.compare(0, 8, "https://") != 0)
            return bad("--public-url must start with http:// or https://");
        // A trailing slash is added so that paths can be appended to the public URL directly.
        if (u.back() != '/')
            config.publicUrl += '/';
    }
    int64_t number = 0;
    if (a.has("--threads")) {
        if (!text::parseInt64(a.value("--threads"), number) || number < 8 || number > 4096)
            return bad("--threads must be a number from 8 to 4096");
        config.threads = static_cast<int>(number);
    }
    if (a.has("--poll-timeout")) {
        if (!text::parseInt64(a.value("--poll-timeout"), number) || number < 1 || number > 300)
            return bad("--poll-timeout must be a number of seconds from 1 to 300");
        config.pollTimeoutSeconds = static_cast<int>(number);
    }
    if (a.has("--session-idle")) {
        if (!text::parseInt64(a.value("--session-idle"), number) || number < 2 ||
            number > 315360000)
            return bad("--session-idle must be a number of seconds from 2 to 315360000");
        config.sessionIdleSeconds = number;
    }
    if (a.has("--sessions-per-user")) {
        if (!text::parseInt64(a.value("--sessions-per-user"), number) || number < 1 ||
            number > 1000)
            return bad("--sessions-per-user must be a number from 1 to 1000");
        config.sessionsPerUser = static_cast<int>(number);
    }
    if (a.has("--sweep-interval")) {
        if (!text::parseInt64(a.value("--sweep-interval"), number) || number < 1 ||
            number > 86400)
            return bad("--sweep-interval must be a number of seconds from 1 to 86400");
        config.sweepSeconds = static_cast<int>(number);
    }

    config.collectAnalytics = !a.flag("--no-analytics");

    // SIGINT and SIGTERM are taken by one thread that stops the server.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // The signals are blocked on the main thread before the server and stopper threads exist, so
    // every later thread inherits the mask and only the stopper's sigwait receives them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A write to a peer that has closed then fails with EPIPE instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    // A file size limit turns into a failed write (answered as such), not a
    // killed server.
    signal(SIGXFSZ, SIG_IGN);

    CloudServer server(config, installRoutes);
    if (!server.start(error))
        return fail(error);
    // An IPv6 literal host is bracketed for the URL; server.port() is printed instead of
    // config.port because port 0 is replaced by the port actually bound.
    const std::string host =
        config.host.find(':') != std::string::npos ? "[" + config.host + "]" : config.host;
    std::printf("listening on http://%s:%d/\n", host.c_str(), server.port());
    std::printf("data directory: %s\npublic URL: %s\n", config.dataDir.c_str(),
                server.baseUrl().c_str());
    if (!config.database.empty())
        std::printf("database: %s\n", Database::maskPassword(config.database).c_str());
    std::fflush(stdout);

    // finished tells the stopper that run() has returned, so it does not wait forever for a server
    // that will never run.
    std::atomic<bool> finished{false};
    std::thread stopper([&server, &finished, signals] {
        int received = 0;
        sigwait(&signals, &received);
        // A signal right after start-up can come before the accept loop
        // runs, and a stop then would go unseen: wait for the loop first.
        while (!finished.load() && !server.isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // CloudServer::stop returns at once on a second call, so this is harmless even after the
        // server has already stopped.
        server.stop();
    });
    server.run();
    finished.store(true);
    // run() also ends without a signal when listening fails: wake the stopper.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::fprintf(stderr, "zorvane-cloud: stopped\n");
    return 0;
}

} // namespace commands
