// SPDX-License-Identifier: GPL-3.0-or-later
// GET /push/?identifier=a,b,c&ncrnd=N: the long poll of the push channel.
#include "routes/routes.h"
#include "service/servercontext.h"
#include "util/json.h"
#include "util/text.h"

#include <httplib.h>

#include <cstdlib>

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
    const Json command = data.empty() ? Json() : json::parse(data);
    if (command.is_discarded() || command.is_null())
        res.set_content("", "application/json");
    else
        res.set_content(json::dump(Json::array({JsonObject().add("data", command).value()})),
                        "application/json");
}

} // namespace

void registerPushRoute(httplib::Server& server, ServerContext& ctx)
{
    // For tests, which wait for a parked poll instead of sleeping: only with
    // ZORVANE_CLOUD_TEST_HOOKS=1 in the environment.
    const char* hooks = std::getenv("ZORVANE_CLOUD_TEST_HOOKS");
    if (hooks && std::string(hooks) == "1")
        server.Get(R"(/test/parked-polls)",
                   [&ctx](const httplib::Request&, httplib::Response& res) {
                       res.set_header("Cache-Control", "no-store");
                       res.set_content(std::to_string(ctx.push.parked()), "text/plain");
                   });
    server.Get(R"(/push/?)", [&ctx](const httplib::Request& req, httplib::Response& res) {
        poll(ctx, req, res);
    });
}
