// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace httplib {
class Server;
}
struct ServerContext;

// Everything a request meets: the limits and checks made before routing,
// the error answers and every route. The server's socket is not touched.
void installHandlers(httplib::Server& server, ServerContext& ctx);
