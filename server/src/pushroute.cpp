// SPDX-License-Identifier: GPL-3.0-or-later
// GET /push/?identifier=a,b,c&ncrnd=N: the long poll of the push channel.
#include "routes.h"
#include "servercontext.h"
#include "text.h"

#include <httplib.h>

namespace {

// Requests beyond this many held polls get 503 and retry later; the rest of
// the worker threads stay free for everything else.
int pollLimit(const Config& config)
{
    return std::max(1, config.threads - 32);
}

void poll(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    res.set_header("Cache-Control", "no-store");
    if (!ctx.push.tryEnter(pollLimit(ctx.config))) {
        res.status = 503;
        res.set_header("Retry-After", "3");
        res.set_content("", "text/plain");
        return;
    }
    const auto poll =
        PushHub::parseIdentifier(text::formValue(text::parseQuery(req.target), "identifier"));
    const std::string data =
        ctx.push.wait(poll, std::chrono::seconds(ctx.config.pollTimeoutSeconds));
    ctx.push.leave();
    res.status = 200;
    if (data.empty())
        res.set_content("", "application/json");
    else
        res.set_content("[{\"data\":" + data + "}]", "application/json");
}

} // namespace

void registerPushRoute(httplib::Server& server, ServerContext& ctx)
{
    server.Get(R"(/push/?)", [&ctx](const httplib::Request& req, httplib::Response& res) {
        poll(ctx, req, res);
    });
}
