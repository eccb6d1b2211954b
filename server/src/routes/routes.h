// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace httplib {
class Server;
}
struct ServerContext;

// The whole of the server's handling: the HTTP layer's limits, checks and
// error answers (with the site's error page) and every route below, in the
// order they are matched.
void installRoutes(httplib::Server& server, ServerContext& ctx);

void registerApiRoutes(httplib::Server& server, ServerContext& ctx);
void registerUploadRoute(httplib::Server& server, ServerContext& ctx);
void registerPushRoute(httplib::Server& server, ServerContext& ctx);
void registerPublicRoutes(httplib::Server& server, ServerContext& ctx);
void registerFileRoutes(httplib::Server& server, ServerContext& ctx);
void registerPageRoutes(httplib::Server& server, ServerContext& ctx);
void registerAccountRoutes(httplib::Server& server, ServerContext& ctx);
// The signed-in web area under /my/.
void registerMyRoutes(httplib::Server& server, ServerContext& ctx);
// Last: answers what no other route took, without buffering request bodies.
void registerFallbackRoutes(httplib::Server& server, ServerContext& ctx);
