// SPDX-License-Identifier: GPL-3.0-or-later
#include "routes/pageform.h"

#include "http/bodyreader.h"
#include "http/reply.h"
#include "routes/pages.h"
#include "util/text.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace pages {
namespace {

constexpr size_t kFormLimit = 16 * 1024;

// scheme://host[:port] of a URL, in lower case and without the scheme's
// own port; empty when it is not an http(s) URL.
std::string originOf(const std::string& url)
{
    std::string lowered = url;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const size_t scheme = lowered.find("://");
    if (scheme == std::string::npos)
        return std::string();
    const std::string name = lowered.substr(0, scheme);
    if (name != "http" && name != "https")
        return std::string();
    std::string origin = lowered.substr(0, lowered.find_first_of("/?#", scheme + 3));
    const std::string ownPort = name == "http" ? ":80" : ":443";
    if (origin.size() > ownPort.size() &&
        origin.compare(origin.size() - ownPort.size(), ownPort.size(), ownPort) == 0)
        origin.resize(origin.size() - ownPort.size());
    return origin;
}

// A form posted from another site is refused: the Origin a browser sends
// must be this server's public address (the Host header is the client's
// to choose).
bool sameOrigin(const httplib::Request& req, const std::string& publicUrl)
{
    if (!req.has_header("Origin"))
        return true;
    const std::string origin = originOf(req.get_header_value("Origin"));
    return !origin.empty() && origin == originOf(publicUrl);
}

} // namespace

bool readForm(const std::string& lang, const httplib::Request& req, httplib::Response& res,
              const httplib::ContentReader& reader, const std::string& publicUrl,
              std::multimap<std::string, std::string>& form)
{
    std::string body;
    const BodyResult read = readBody(req, reader, res, kFormLimit, body);
    if (read != BodyResult::Ok) {
        reply::html(res, read == BodyResult::TooLarge ? 413 : 400,
                    errorPage(lang, 400, "The form could not be read."));
        return false;
    }
    if (!sameOrigin(req, publicUrl)) {
        reply::html(res, 403, errorPage(lang, 403, "Forms are accepted from this site only."));
        return false;
    }
    form = text::parseForm(body);
    return true;
}

} // namespace pages
