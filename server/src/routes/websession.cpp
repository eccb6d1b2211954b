// SPDX-License-Identifier: GPL-3.0-or-later
#include "routes/websession.h"

#include "service/servercontext.h"
#include "util/crypto.h"
#include "util/text.h"

#include <httplib.h>

namespace websession {
namespace {

// Both cookies are only ever set or cleared through setCookie below, so each one carries Path=/,
// HttpOnly and SameSite=Lax.
const char kSessionCookie[] = "zorvane_session";
const char kSignInCookie[] = "zorvane_signin";

bool secure(const ServerContext& ctx)
{
    return ctx.config.publicUrl.rfind("https://", 0) == 0;
}

void setCookie(const ServerContext& ctx, httplib::Response& res, const std::string& name,
               const std::string& value, bool clear)
{
    std::string line = name + "=" + value + "; Path=/; HttpOnly; SameSite=Lax";
    if (secure(ctx))
        line += "; Secure";
    // Clearing sends the empty value with Max-Age=0 so the browser drops the cookie; emplace adds
    // a header, so two cookies in one response give two Set-Cookie lines.
    if (clear)
        line += "; Max-Age=0";
    res.headers.emplace("Set-Cookie", line);
}

// The device of a web session as the account's session list shows it.
std::string browserName(const httplib::Request& req)
{
    const std::string agent = req.get_header_value("User-Agent");
    // The first match wins, so the order matters: Edge and Opera agents also name Chrome, and
    // Chrome agents also name Safari. pop_back drops the slash, e.g. "Firefox/" shows as Firefox.
    for (const char* name : {"Edg/", "OPR/", "Firefox/", "Chromium/", "Chrome/", "Safari/"})
        if (agent.find(name) != std::string::npos) {
            std::string shown = name;
            shown.pop_back();
            return shown == "Edg" ? "Edge" : shown == "OPR" ? "Opera" : shown;
        }
    return "Browser";
}

std::string platformName(const httplib::Request& req)
{
    const std::string agent = req.get_header_value("User-Agent");
    // Android agents also contain Linux and iPhone agents contain Mac OS, hence this order; an
    // agent with none of these gives an empty platform.
    for (const char* name : {"Android", "iPhone", "iPad", "Windows", "Mac OS", "Linux"})
        if (agent.find(name) != std::string::npos)
            return name;
    return std::string();
}

} // namespace

std::string cookie(const httplib::Request& req, const std::string& name)
{
    // Every Cookie header is searched, and within each one its ';'-separated pairs in order; the
    // first pair with exactly this name wins.
    for (size_t i = 0; i < req.get_header_value_count("Cookie"); ++i)
        for (const std::string& piece : text::split(req.get_header_value("Cookie", i), ';')) {
            const std::string pair = text::trim(piece);
            // The '=' test right after the name stops a longer name from matching: for
            // zorvane_session, the pair zorvane_session2=x is skipped.
            if (pair.size() > name.size() && pair.compare(0, name.size(), name) == 0 &&
                pair[name.size()] == '=')
                return pair.substr(name.size() + 1);
        }
    return std::string();
}

std::optional<User> checkPassword(ServerContext& ctx, const httplib::Request& req,
                                  const std::string& email, const std::string& password, int& wait)
{
    // admit counts the try before the password is checked; settle then takes back part of that
    // count according to the outcome, so both calls must happen.
    const std::string address = LoginThrottle::clientAddress(req);
    wait = ctx.logins.admit(email, address);
    if (wait)
        return std::nullopt;
    bool busy = false;
    auto user = ctx.accounts.verifyPassword(email, password, &busy);
    ctx.logins.settle(email, address, LoginThrottle::outcome(busy, user.has_value()));
    // A busy store says nothing about the password: the caller gets no user and a two-second wait.
    if (busy)
        wait = 2;
    return busy ? std::nullopt : user;
}

std::optional<WebSession> current(ServerContext& ctx, const httplib::Request& req)
{
    const std::string token = cookie(req, kSessionCookie);
    auto session = ctx.accounts.authenticate(token, std::string());
    if (!session)
        return std::nullopt;
    // Bound to the token and not stored: a page of another site can read
    // neither.
    WebSession web{*session, crypto::sha256Hex("zorvane web form\n" + token)};
    web.admin = session->user.admin;
    return web;
}

bool signIn(ServerContext& ctx, const httplib::Request& req, httplib::Response& res,
            const User& user)
{
    std::vector<std::string> ended;
    const std::string token = ctx.accounts.issueToken(user.id, std::string(), platformName(req),
                                                      browserName(req), "web", &ended);
    // An empty token means nothing was stored: no cookie is set and nothing is pushed.
    if (token.empty())
        return false;
    // Sessions ended by the cap are told so on their push channel.
    for (const std::string& hash : ended)
        ctx.push.enqueue(PushHub::tokenKey(hash), "{\"logout\":\"1\"}", false, 86400);
    // The sign-in cookie is cleared with the session cookie set, so the next sign-in form gets a
    // fresh token from signInToken.
    setCookie(ctx, res, kSessionCookie, token, false);
    setCookie(ctx, res, kSignInCookie, std::string(), true);
    return true;
}

void signOut(ServerContext& ctx, httplib::Response& res, const WebSession& web)
{
    // The stored token is revoked before the cookie is cleared, so a copy of the cookie kept
    // elsewhere no longer signs in.
    ctx.accounts.revokeToken(web.session.tokenId);
    setCookie(ctx, res, kSessionCookie, std::string(), true);
}

std::string signInToken(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    std::string token = cookie(req, kSignInCookie);
    // A value that is missing or is not 32 lowercase hex characters is replaced by a new random
    // one and sent back as a cookie.
    if (!crypto::isLowerHex(token, 32)) {
        token = crypto::randomHex(16);
        setCookie(ctx, res, kSignInCookie, token, false);
    }
    return token;
}

bool signInTokenMatches(const httplib::Request& req,
                        const std::multimap<std::string, std::string>& form)
{
    const std::string token = cookie(req, kSignInCookie);
    // The cookie must pass the format check itself, so a request with neither a cookie nor a csrf
    // field cannot match two empty strings.
    return crypto::isLowerHex(token, 32) &&
           crypto::constantTimeEqual(token, text::formValue(form, "csrf"));
}

bool tokenMatches(const WebSession& web, const std::string& given)
{
    // The lengths are compared first, and only values of the same length reach the constant-time
    // comparison.
    return given.size() == web.csrf.size() && crypto::constantTimeEqual(web.csrf, given);
}

} // namespace websession
