// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/accounts.h"

#include <map>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib
struct ServerContext;

// The web area's sign-in: a cookie that holds a session token of the same
// kind the app gets (so that it ends with the account's other sessions and
// is listed beside them), and the token forms carry against cross-site
// requests.
namespace websession {

struct WebSession {
    Session session;
    std::string csrf; // the token this session's forms carry
    bool admin = false;
};

// The signed-in session of a request's cookie.
std::optional<WebSession> current(ServerContext& ctx, const httplib::Request& req);
// Starts a session for user and sets its cookie; false when none could be
// stored.
bool signIn(ServerContext& ctx, const httplib::Request& req, httplib::Response& res,
            const User& user);
// Ends the session and clears its cookie.
void signOut(ServerContext& ctx, httplib::Response& res, const WebSession& web);

// The sign-in form's token before there is a session: a random value kept
// in a cookie of its own, which the form must repeat. Sets that cookie when
// the request had none.
std::string signInToken(ServerContext& ctx, const httplib::Request& req, httplib::Response& res);
bool signInTokenMatches(const httplib::Request& req,
                        const std::multimap<std::string, std::string>& form);
bool tokenMatches(const WebSession& web, const std::string& given);

// The account of an e-mail address and password typed into a page, through
// the sign-in throttle the app's sign-ins share; wait (seconds) is set when
// the check was refused for now.
std::optional<User> checkPassword(ServerContext& ctx, const httplib::Request& req,
                                  const std::string& email, const std::string& password, int& wait);

// The value of one cookie of a request, or empty.
std::string cookie(const httplib::Request& req, const std::string& name);

} // namespace websession
