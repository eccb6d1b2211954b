// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloudserver.h"

#include "crypto.h"
#include "httpframing.h"
#include "pages.h"
#include "reply.h"
#include "requeststats.h"
#include "routes.h"
#include "schema.h"
#include "servercontext.h"
#include "text.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Any status not listed, 500 included, gets the generic message.
std::string statusMessage(int status)
{
    switch (status) {
    case 400:
        return "The request is malformed.";
    case 404:
        return "Nothing here.";
    case 405:
        return "This method is not allowed here.";
    case 413:
        return "The request body is too large.";
    case 414:
        return "The request address is too long.";
    case 415:
        return "This kind of request body is not accepted.";
    case 429:
        return "Too many attempts. Try again later.";
    case 501:
        return "This request is not supported.";
    case 503:
        return "The server is busy. Try again in a moment.";
    default:
        return "The server could not handle this request.";
    }
}

// A refusal before routing: the API answers in JSON, everything else with
// an error page. The client is asked to close the connection, as the body
// (if any) stays unread.
void refuse(const httplib::Request& req, httplib::Response& res, int status,
            const std::string& message)
{
    // res.status is set after the reply helpers, so the refused status stands whatever they set.
    if (req.path.compare(0, 5, "/api/") == 0)
        reply::error(res, message);
    else
        reply::html(res, status, pages::errorPage(status, message));
    res.status = status;
    res.set_header("Connection", "close");
}

// Only the upload script names the limit in bytes; every other path gets the generic 413 text.
std::string tooLargeMessage(const httplib::Request& req, int64_t maxUpload)
{
    if (req.path == "/api/upload.php")
        return "The file is larger than " + std::to_string(maxUpload) + " bytes.";
    return statusMessage(413);
}

} // namespace

CloudServer::CloudServer(const Config& config)
    : ctx_(std::make_unique<ServerContext>(config)), http_(std::make_unique<httplib::Server>())
{
}

// stop sets stopping_, so the watcher leaves its loop within one 200 ms sleep and can be joined;
// closing lockFd_ releases the data directory lock.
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

// The directory lock is taken before the database, files and log are opened, so a second server
// fails without touching them. Handlers are set up before binding, and publicUrl is filled in only
// once the port is known. On failure, error says why, and an opened lock descriptor stays for the
// destructor to close.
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
    const std::string lockPath = config.dataDir + "/serve.lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // LOCK_NB fails at once if another process holds the lock; the migrate command takes the same
    // lock.
    if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        error = "another zorvane-cloud serve is using " + config.dataDir;
        return false;
    }
    if (!ctx_->db.open(config.dataDir + "/zorvane.db", error) || !createSchema(ctx_->db)) {
        error = "database: " + error;
        return false;
    }
    if (!ctx_->files.prepare(error) || !ctx_->log.open(config.dataDir + "/requests.log", error))
        return false;

    setUpHandlers();
    // The accept queue is lengthened for bursts of long-poll clients: the
    // library's socket hook hands over the listening socket (and takes over
    // the address reuse it would otherwise set).
    int listening = -1;
    http_->set_socket_options([&listening](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    // Port 0 asks for any free port, and bind_to_any_port returns its number; bind_to_port only
    // reports success, so the configured port is kept.
    if (config.port == 0) {
        port_ = http_->bind_to_any_port(config.host);
    } else {
        port_ = http_->bind_to_port(config.host, config.port) ? config.port : -1;
    }
    if (port_ <= 0) {
        error = "cannot listen on " + config.host + ":" + std::to_string(config.port);
        return false;
    }
    // Calling listen again on the bound, listening socket raises its backlog to SOMAXCONN.
    if (listening >= 0)
        ::listen(listening, SOMAXCONN);
    if (config.publicUrl.empty())
        config.publicUrl = "http://" + urlHost(config.host) + ":" + std::to_string(port_) + "/";
    return true;
}

void CloudServer::setUpHandlers()
{
    ServerContext& ctx = *ctx_;
    // At least 4 worker threads are used, whatever the configuration says.
    const int threads = std::max(4, ctx.config.threads);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Room for a file of the maximum size plus its multipart framing.
    http_->set_read_timeout(30);
    http_->set_write_timeout(30);
    http_->set_keep_alive_timeout(5);
    http_->set_default_headers({{"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"},
                                {"Server", "zorvane-cloud"}});
    // The payload limit is 1 MiB above the upload limit; for example, 100 MiB gives 101 MiB. A
    // body between the two limits passes here and is judged by its route.
    const size_t payloadLimit = static_cast<size_t>(ctx.config.maxUploadBytes) + 1024 * 1024;
    http_->set_payload_max_length(payloadLimit);
    // Runs for every request before routing. It resets the per-request stats and rewrites the path
    // (through const_cast, as httplib passes the request const) so that routing sees the collapsed
    // form. Bad framing is refused with Handled, so no route runs.
    http_->set_pre_routing_handler(
        [payloadLimit, &ctx](const httplib::Request& req, httplib::Response& res) {
            RequestStats::reset();
            auto& request = const_cast<httplib::Request&>(req);
            // The app joins base URLs and paths that both carry a slash.
            request.path = text::collapseSlashes(req.path);
            const framing::Verdict verdict = framing::check(req, payloadLimit);
            if (verdict.status != 0) {
                refuse(req, res, verdict.status,
                       verdict.status == 413 ? tooLargeMessage(req, ctx.config.maxUploadBytes)
                                             : verdict.message);
                return httplib::Server::HandlerResponse::Handled;
            }
            // A request without a length and not chunked has no body (else httplib
            // would wait for the client to close the connection).
            if (!req.has_header("Content-Length") && !req.has_header("Transfer-Encoding")) {
                request.set_header("Content-Length", "0");
                RequestStats::setLengthSupplied();
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    // Fills in a body only for error responses that have none; one that already has a body or a
    // content length, or has status 503, is left as it is.
    http_->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req,
                                                                     httplib::Response& res) {
        if (!res.body.empty() || res.content_length_ > 0 || res.status == 503)
            return httplib::Server::HandlerResponse::Unhandled;
        if (req.path.compare(0, 5, "/api/") == 0) {
            // The status is saved first and restored after reply::error, so the API error keeps
            // the HTTP status that caused it.
            const int status = res.status;
            reply::error(res, status == 404
                                  ? "Unknown API script or method: " + req.method + " " + req.path
                                  : statusMessage(status));
            res.status = status;
        } else
            reply::html(res, res.status, pages::errorPage(res.status, statusMessage(res.status)));
        return httplib::Server::HandlerResponse::Handled;
    }));
    // An exception thrown in a route becomes a 500 response.
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                    std::exception_ptr) { res.status = 500; });
    // curl and friends ask before sending a large body: refuse bad ones
    // before they are sent.
    http_->set_expect_100_continue_handler(
        [payloadLimit, &ctx](const httplib::Request& req, httplib::Response& res) {
            // The same check as before routing, applied to the headers alone. Returning 100 lets
            // the client send the body; any other value is sent as the final status.
            const framing::Verdict verdict = framing::check(req, payloadLimit);
            if (verdict.status == 0)
                return 100;
            refuse(req, res, verdict.status,
                   verdict.status == 413 ? tooLargeMessage(req, ctx.config.maxUploadBytes)
                                         : verdict.message);
            // The refusal goes out with its Content-Length set from the body built by refuse.
            res.set_header("Content-Length", std::to_string(res.body.size()));
            return verdict.status;
        });
    http_->set_logger([&ctx](const httplib::Request& req, const httplib::Response& res) {
        ctx.log.write(req, res);
    });

    registerApiRoutes(*http_, ctx);
    registerUploadRoute(*http_, ctx);
    registerPushRoute(*http_, ctx);
    registerPublicRoutes(*http_, ctx);
    registerPageRoutes(*http_, ctx);
    // httplib tries the handlers of one method in registration order, so the fallback routes come
    // last.
    registerFallbackRoutes(*http_, ctx);
}

void CloudServer::watchQueue()
{
    // Commands queued by `zorvane-cloud push` in another process show up as
    // a new data version of the database.
    int64_t seen = ctx_->db.dataVersion();
    // Polls every 200 ms until stop; each change wakes all push waiters once, however many
    // commands arrived in between.
    while (!stopping_) {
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
    // The watcher starts just before listening; listen_after_bind blocks until the server is
    // stopped.
    watcher_ = std::thread([this] { watchQueue(); });
    http_->listen_after_bind();
}

bool CloudServer::isRunning() const
{
    return http_->is_running();
}

void CloudServer::stop()
{
    // exchange makes the shutdown run once, whether stop is called by the signal thread, by the
    // destructor or by both.
    if (stopping_.exchange(true))
        return;
    ctx_->push.shutdown();
    http_->stop();
}
