// SPDX-License-Identifier: GPL-3.0-or-later
// Requests with a body that no route took: drained (never buffered) and
// answered 404.
#include "http/bodyreader.h"
#include "http/reply.h"
#include "routes/routes.h"

#include <httplib.h>

void registerFallbackRoutes(httplib::Server& server, ServerContext&)
{
    auto handler = [](const httplib::Request& req, httplib::Response& res,
                      const httplib::ContentReader& reader) {
        std::string ignored;
        readBody(req, reader, res, 0, ignored);
        if (req.path.compare(0, 5, "/api/") == 0)
            reply::error(res, "Unknown API script or method: " + req.method + " " + req.path);
        res.status = 404;
    };
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
}
