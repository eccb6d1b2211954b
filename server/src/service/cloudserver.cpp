// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/cloudserver.h"

#include "http/httpserver.h"
#include "service/servercontext.h"
#include "store/schema.h"
#include "util/crypto.h"
#include "util/text.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace {

std::string urlHost(const std::string& host)
{
    if (host.empty() || host == "0.0.0.0")
        return "127.0.0.1";
    if (host == "::")
        return "[::1]";
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

} // namespace

CloudServer::CloudServer(const Config& config, Install install)
    : ctx_(std::make_unique<ServerContext>(config)), install_(std::move(install))
{
    using std::chrono::seconds;
    // Room for a file of the maximum size in the read and write timeouts; a
    // head is a few hundred bytes and comes at once from a real client.
    ConnectionStream::Limits limits{seconds(30), seconds(30), seconds(10), seconds(2),
                                    std::max(4, config.threads / 2)};
    http_ = std::make_unique<HttpServer>(limits);
}

CloudServer::~CloudServer()
{
    stop();
    if (watcher_.joinable())
        watcher_.join();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

const std::string& CloudServer::baseUrl() const
{
    return ctx_->config.publicUrl;
}

bool CloudServer::start(std::string& error)
{
    Config& config = ctx_->config;
    if (!crypto::init()) {
        error = "libsodium could not be initialised";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);
    if (ec) {
        error = config.dataDir + ": " + ec.message();
        return false;
    }
    ::chmod(config.dataDir.c_str(), 0700);
    // One server per data directory: a second one would clean up the first
    // one's uploads in progress. The lock goes with the process.
    // On PostgreSQL several servers share one data directory (each keeps
    // its uploads in progress apart).
    const bool shared = Database::isPostgresUrl(config.database);
    const std::string lockPath = config.dataDir + "/serve.lock";
    if (!shared)
        lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (!shared && (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0)) {
        error = "another zorvane-cloud serve is using " + config.dataDir;
        return false;
    }
    if (!openStore(ctx_->db, config.database, config.dataDir, error, config.databaseConnections))
        return false;
    if (shared) {
        ctx_->logins.shareThrough(ctx_->db);
        ctx_->files.setShared(true);
    }
    // Servers on several machines sharing the folder log to a file per
    // machine (appends from two machines to one file on a shared mount may
    // mix lines).
    std::string logName = "requests.log";
    if (shared) {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        std::string name;
        for (const char* p = host; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) || *p == '-' ? *p : '_';
        logName = "requests-" + (name.empty() ? std::string("host") : name) + ".log";
    }
    if (!ctx_->files.prepare(error) || !ctx_->log.open(config.dataDir + "/" + logName, error))
        return false;

    install_(*http_, *ctx_);
    // The accept queue is lengthened for bursts of long-poll clients: the
    // library's socket hook hands over the listening socket (and takes over
    // the address reuse it would otherwise set).
    int listening = -1;
    http_->set_socket_options([&listening](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    if (config.port == 0) {
        port_ = http_->bind_to_any_port(config.host);
    } else {
        port_ = http_->bind_to_port(config.host, config.port) ? config.port : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + config.host + ":" + std::to_string(config.port);
        return false;
    }
    if (listening >= 0)
        ::listen(listening, SOMAXCONN);
    if (config.publicUrl.empty())
        config.publicUrl = "http://" + urlHost(config.host) + ":" + std::to_string(port_) + "/";
    return true;
}

void CloudServer::watchQueue()
{
    // Commands queued by `zorvane-cloud push` in another process show up as
    // a new data version of the database; on PostgreSQL, other servers
    // announce them, heard on a connection of this thread's own (the data
    // version stays the fallback while that connection is down).
    std::unique_ptr<Database> listener;
    auto listen = [&] {
        listener = std::make_unique<Database>();
        std::string error;
        if (!listener->openPostgres(ctx_->config.database, error) || !listener->listenForPushes())
            listener.reset();
    };
    if (ctx_->db.isPostgres())
        listen();
    auto nextListen = std::chrono::steady_clock::now();
    int64_t seen = ctx_->db.dataVersion();
    // Files whose time is up leave the disk even when nobody asks for them.
    const auto sweepEvery = std::chrono::seconds(ctx_->config.sweepSeconds);
    auto nextSweep = std::chrono::steady_clock::now();
    while (!stopping_) {
        if (std::chrono::steady_clock::now() >= nextSweep) {
            ctx_->files.sweepExpired(text::now());
            nextSweep = std::chrono::steady_clock::now() + sweepEvery;
        }
        if (listener) {
            std::vector<std::string> keys;
            const int heard = listener->waitForAnnouncements(200, keys, &ctx_->db);
            if (heard > 0) {
                // Only the polls of those channels look again.
                ctx_->push.notify(keys);
                continue;
            }
            if (heard == 0)
                continue;
            listener.reset();
            // Whatever was announced meanwhile is looked for now.
            ctx_->push.wakeAll();
            nextListen = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        }
        if (ctx_->db.isPostgres() && std::chrono::steady_clock::now() >= nextListen) {
            listen();
            nextListen = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int64_t version = ctx_->db.dataVersion();
        if (version != seen) {
            seen = version;
            ctx_->push.wakeAll();
        }
    }
}

void CloudServer::run()
{
    watcher_ = std::thread([this] { watchQueue(); });
    http_->listen_after_bind();
}

bool CloudServer::isRunning() const
{
    return http_->is_running();
}

void CloudServer::stop()
{
    if (stopping_.exchange(true))
        return;
    ctx_->push.shutdown();
    http_->stop();
}
