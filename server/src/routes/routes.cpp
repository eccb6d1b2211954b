// SPDX-License-Identifier: GPL-3.0-or-later
#include "routes/routes.h"

#include "http/serverhandlers.h"
#include "routes/pages.h"
#include "service/servercontext.h"
#include "util/messages.h"

#include <httplib.h>

void installRoutes(httplib::Server& server, ServerContext& ctx)
{
    // The HTTP layer's limits come from the same config as the routes.
    HandlerSettings settings;
    settings.threads = ctx.config.threads;
    settings.maxUploadBytes = ctx.config.maxUploadBytes;
    settings.log = &ctx.log;
    // Errors raised in the HTTP layer come before any route match, so no language is taken from
    // the path (""); the language comes from the request alone.
    settings.errorPage = [](const httplib::Request& req, int status, const std::string& message) {
        return pages::errorPage(messages::pageLanguage(req, ""), status, message);
    };
    installHandlers(server, settings);

    // Registration order is match order, so each registration below is ahead of everything after
    // it.
    registerApiRoutes(server, ctx);
    registerUploadRoute(server, ctx);
    registerPushRoute(server, ctx);
    registerPublicRoutes(server, ctx);
    registerFileRoutes(server, ctx);
    // Before the pages: "/my/" would pass for the home page in a language "my".
    registerMyRoutes(server, ctx);
    registerPageRoutes(server, ctx);
    registerAccountRoutes(server, ctx);
    registerFallbackRoutes(server, ctx);
}
