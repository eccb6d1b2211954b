// SPDX-License-Identifier: GPL-3.0-or-later
#include "routes/pageform.h"

#include "http/bodyreader.h"
#include "http/reply.h"
#include "routes/pages.h"
#include "util/text.h"

#include <httplib.h>

namespace pages {
namespace {

constexpr size_t kFormLimit = 16 * 1024;

// A form posted from another site is refused.
bool sameOrigin(const httplib::Request& req)
{
    if (!req.has_header("Origin"))
        return true;
    std::string origin = req.get_header_value("Origin");
    const size_t scheme = origin.find("://");
    if (scheme != std::string::npos)
        origin = origin.substr(scheme + 3);
    return origin == req.get_header_value("Host");
}

} // namespace

bool readForm(const std::string& lang, const httplib::Request& req, httplib::Response& res,
              const httplib::ContentReader& reader, std::multimap<std::string, std::string>& form)
{
    std::string body;
    const BodyResult read = readBody(req, reader, res, kFormLimit, body);
    if (read != BodyResult::Ok) {
        reply::html(res, read == BodyResult::TooLarge ? 413 : 400,
                    errorPage(lang, 400, "The form could not be read."));
        return false;
    }
    if (!sameOrigin(req)) {
        reply::html(res, 403, errorPage(lang, 403, "Forms are accepted from this site only."));
        return false;
    }
    form = text::parseForm(body);
    return true;
}

} // namespace pages
