// SPDX-License-Identifier: GPL-3.0-or-later
// The update files and the analytics collector.
#include "http/bodyreader.h"
#include "http/requeststats.h"
#include "http/servefile.h"
#include "routes/routes.h"
#include "service/servercontext.h"
#include "store/updates.h"
#include "util/text.h"

#include <httplib.h>

namespace {

// Cap on one analytics hit, for a POST body and for a GET query string alike: 64 KiB.
constexpr size_t kHitLimit = 64 * 1024;

void notFound(httplib::Response& res)
{
    res.status = 404;
}

// The route regex lets name be only update.json or update.zip. The os part must pass
// updates::validOs before any file path is built from it.
void updateFile(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const std::string os = req.matches[1], name = req.matches[2];
    if (!updates::validOs(os))
        return notFound(res);
    const bool manifest = name == "update.json";
    const std::string path = ctx.config.dataDir + "/updates/" + os + "/" + name;
    if (!serveFile(res, path, manifest ? "application/json" : "application/zip"))
        return notFound(res);
    // no-cache makes clients revalidate, so a replaced update file is seen on the next check.
    res.set_header("Cache-Control", "no-cache");
    if (!manifest)
        res.set_header("Content-Disposition", "attachment; filename=\"update.zip\"");
}

// Answers every collect request with the same tiny GIF. The length constructor keeps the embedded
// zero bytes, and sizeof - 1 drops the literal's closing NUL.
void replyPixel(httplib::Response& res)
{
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                              "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                              "\x00\x02\x02\x44\x01\x00;";
    res.status = 200;
    res.set_header("Cache-Control", "no-store");
    res.set_content(std::string(gif, sizeof gif - 1), "image/gif");
}

} // namespace

void registerPublicRoutes(httplib::Server& server, ServerContext& ctx)
{
    using httplib::Request;
    using httplib::Response;
    server.Get(R"(/updates/([^/]+)/(update\.json|update\.zip))",
               [&ctx](const Request& req, Response& res) { updateFile(ctx, req, res); });
    server.Post(R"(/collect/?)",
                [&ctx](const Request& req, Response& res, const httplib::ContentReader& reader) {
                    std::string body;
                    const BodyResult read = readBody(req, reader, res, kHitLimit, body);
                    // An over-limit body gets 413, any other read failure 400, and neither is
                    // recorded.
                    if (read == BodyResult::TooLarge) {
                        res.status = 413;
                        return;
                    }
                    if (read != BodyResult::Ok) {
                        res.status = 400;
                        return;
                    }
                    // The body runs to its first NUL byte, as the app sends it.
                    body = body.substr(0, body.find('\0'));
                    // With analytics off the hit is still read and answered with the pixel, just
                    // not recorded.
                    if (ctx.config.collectAnalytics)
                        ctx.analytics.record(req.remote_addr, body);
                    replyPixel(res);
                });
    // The GET form carries the hit in the query string. For "/collect?x=1", q is 8 and the size is
    // 12, so 12 - 8 - 1 = 3 bytes are recorded. A query over kHitLimit is skipped, but the pixel
    // is still sent.
    server.Get(R"(/collect/?)", [&ctx](const Request& req, Response& res) {
        const size_t q = req.target.find('?');
        if (ctx.config.collectAnalytics && q != std::string::npos &&
            req.target.size() - q - 1 <= kHitLimit)
            ctx.analytics.record(req.remote_addr, req.target.substr(q + 1));
        replyPixel(res);
    });
}
