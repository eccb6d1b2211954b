// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/config.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}
struct ServerContext;

// `zorvane-cloud serve`: one HTTP port for the API, the push channel, the
// web site, the public file links, updates and the analytics collector.
class CloudServer {
public:
    // Puts the handlers and routes on the server once its context is ready.
    using Install = std::function<void(httplib::Server&, ServerContext&)>;
    CloudServer(const Config& config, Install install);
    ~CloudServer();

    // Opens the data directory and binds the port; false with error set.
    bool start(std::string& error);
    int port() const { return port_; }
    const std::string& baseUrl() const;
    // Serves until stop() is called (from another thread).
    void run();
    void stop();
    // Whether the accept loop runs: a stop before that is not seen by it.
    bool isRunning() const;

private:
    void watchQueue();

    std::unique_ptr<ServerContext> ctx_;
    Install install_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
    int lockFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread watcher_;
};
