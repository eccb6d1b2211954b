// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "routes/websession.h"
#include "store/filestore.h"

#include <map>
#include <optional>
#include <string>

namespace httplib {
class Server;
class ContentReader;
} // namespace httplib
struct ServerContext;

// What the pages of the signed-in area share (myroutes.cpp and the pages
// beside it).
namespace myarea {

using websession::WebSession;
struct SignedIn;

// The area in one page's language; prefix is the path's language prefix
// (empty without one), kept in every link.
struct Area {
    ServerContext& ctx;
    std::string lang;
    std::string prefix;

    // The address of a page of the area ("" its home, "account/") and of
    // the site.
    std::string url(const std::string& path) const;
    std::string site(const std::string& path) const;
    // A page with the area's menu.
    std::string page(const WebSession& web, const std::string& title,
                     const std::string& body) const;
    void missing(httplib::Response& res) const;

    // The signed-in request of a page (matches[1] is the language prefix);
    // a request without a session is sent to the sign-in form.
    static std::optional<SignedIn> get(ServerContext& ctx, const httplib::Request& req,
                                       httplib::Response& res);
    // The same for a posted form, which must carry the session's token.
    static std::optional<SignedIn> posted(ServerContext& ctx, const httplib::Request& req,
                                          httplib::Response& res,
                                          const httplib::ContentReader& reader,
                                          std::multimap<std::string, std::string>& form);
};

struct SignedIn {
    Area area;
    WebSession web;

    // One of the user's own files; another's looks missing.
    std::optional<StoredFile> ownFile(const std::string& id) const;
};

std::string dateText(int64_t unixSeconds);
// The choice of when a file's links stop working ("expires_in": seconds, empty
// never, "keep" as it is when withKeep).
std::string expirySelect(const std::string& lang, bool withKeep);
// The gallery's upload form (myupload.cpp).
std::string uploadForm(const Area& area, const WebSession& web);
// Routes of the area: pattern follows "/my" (after the language prefix,
// matches[1]).
using PageFn = void (*)(ServerContext&, const httplib::Request&, httplib::Response&);
using FormFn = void (*)(ServerContext&, const httplib::Request&, httplib::Response&,
                        const httplib::ContentReader&);
void get(httplib::Server& server, ServerContext& ctx, const std::string& pattern, PageFn fn);
void post(httplib::Server& server, ServerContext& ctx, const std::string& pattern, FormFn fn);
// The account and server pages (myaccount.cpp).
void registerAccountPages(httplib::Server& server, ServerContext& ctx);
// Issues the user a new upload key (ending the old one) and answers with
// its uploader file (.sxcu) as a download; an error page when no key could
// be made (accountroutes.cpp).
void sendUploaderFile(ServerContext& ctx, int64_t userId, const std::string& lang,
                      httplib::Response& res);
// GET /my/area.js.
void registerMyScript(httplib::Server& server);

} // namespace myarea
