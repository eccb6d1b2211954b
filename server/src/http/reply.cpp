// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/reply.h"

#include "util/json.h"

#include <httplib.h>

namespace reply {

void json(httplib::Response& res, const std::string& body)
{
    res.status = 200;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body, "application/json; charset=utf-8");
}

void error(httplib::Response& res, const std::string& message)
{
    json(res, JsonObject().add("success", "false").add("error", message).str());
}

void html(httplib::Response& res, int status, const std::string& page)
{
    res.status = status;
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; img-src 'self';"
                   " script-src 'self'; connect-src 'self';"
                   " form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    res.set_header("X-Frame-Options", "DENY");
    // A page's forms are posted with their Origin: Chromium sends "null" in
    // its place under "no-referrer", which the forms' check refuses.
    res.headers.erase("Referrer-Policy");
    res.set_header("Referrer-Policy", "same-origin");
    res.set_header("Cache-Control", "no-store");
    // A page's language may come from the browser's Accept-Language.
    res.set_header("Vary", "Accept-Language");
    res.set_content(page, "text/html; charset=utf-8");
}

void attachment(httplib::Response& res, const std::string& fileName, const std::string& body,
                const std::string& mime)
{
    res.status = 200;
    res.set_header("Cache-Control", "no-store");
    // Once, whatever the server's default headers hold.
    res.headers.erase("X-Content-Type-Options");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Content-Disposition", "attachment; filename=\"" + fileName + "\"");
    res.set_content(body, mime);
}

} // namespace reply
