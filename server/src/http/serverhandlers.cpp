// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/serverhandlers.h"

#include "http/connectionstream.h"
#include "http/httpframing.h"
#include "http/reply.h"
#include "http/requestlog.h"
#include "http/requeststats.h"
#include "util/text.h"

#include <httplib.h>

namespace {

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
void refuse(const HandlerSettings& settings, const httplib::Request& req, httplib::Response& res,
            int status, const std::string& message)
{
    if (req.path.compare(0, 5, "/api/") == 0)
        reply::error(res, message);
    else
        reply::html(res, status, settings.errorPage(req, status, message));
    res.status = status;
    res.set_header("Connection", "close");
}

std::string tooLargeMessage(const httplib::Request& req, int64_t maxUpload)
{
    if (req.path == "/api/upload.php")
        return "The file is larger than " + std::to_string(maxUpload) + " bytes.";
    return statusMessage(413);
}

} // namespace

void installHandlers(httplib::Server& server, const HandlerSettings& settings)
{
    const int threads = std::max(4, settings.threads);
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Room for a file of the maximum size plus its multipart framing.
    server.set_read_timeout(30);
    server.set_write_timeout(30);
    server.set_keep_alive_timeout(5);
    // A reply goes out in more than one write (headers, then the body): without
    // this the body waits for the client to acknowledge the headers.
    server.set_tcp_nodelay(true);
    server.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"},
                                {"Server", "zorvane-cloud"}});
    const size_t payloadLimit = static_cast<size_t>(settings.maxUploadBytes) + 1024 * 1024;
    server.set_payload_max_length(payloadLimit);
    server.set_pre_routing_handler(
        [payloadLimit, settings](const httplib::Request& req, httplib::Response& res) {
            RequestStats::reset();
            if (ConnectionStream* stream = ConnectionStream::current())
                stream->headDone();
            auto& request = const_cast<httplib::Request&>(req);
            // The app joins base URLs and paths that both carry a slash.
            request.path = text::collapseSlashes(req.path);
            const framing::Verdict verdict = framing::check(req, payloadLimit);
            if (verdict.status != 0) {
                refuse(settings, req, res, verdict.status,
                       verdict.status == 413 ? tooLargeMessage(req, settings.maxUploadBytes)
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
    server.set_error_handler(httplib::Server::HandlerWithResponse([settings](
                                                                     const httplib::Request& req,
                                                                     httplib::Response& res) {
        if (!res.body.empty() || res.content_length_ > 0 || res.status == 503)
            return httplib::Server::HandlerResponse::Unhandled;
        if (req.path.compare(0, 5, "/api/") == 0) {
            const int status = res.status;
            reply::error(res, status == 404
                                  ? "Unknown API script or method: " + req.method + " " + req.path
                                  : statusMessage(status));
            res.status = status;
        } else
            reply::html(res, res.status,
                        settings.errorPage(req, res.status, statusMessage(res.status)));
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                    std::exception_ptr) { res.status = 500; });
    // curl and friends ask before sending a large body: refuse bad ones
    // before they are sent.
    server.set_expect_100_continue_handler(
        [payloadLimit, settings](const httplib::Request& req, httplib::Response& res) {
            const framing::Verdict verdict = framing::check(req, payloadLimit);
            if (verdict.status == 0)
                return 100;
            refuse(settings, req, res, verdict.status,
                   verdict.status == 413 ? tooLargeMessage(req, settings.maxUploadBytes)
                                         : verdict.message);
            res.set_header("Content-Length", std::to_string(res.body.size()));
            return verdict.status;
        });
    if (RequestLog* log = settings.log)
        server.set_logger([log](const httplib::Request& req, const httplib::Response& res) {
            log->write(req, res);
        });
}
