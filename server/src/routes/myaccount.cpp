// SPDX-License-Identifier: GPL-3.0-or-later
// The web area's account page (storage, password, sessions, the uploader
// file and its key) and, for administrators, the server's page (users,
// quotas, disabled accounts, registration).
#include "http/reply.h"
#include "routes/myarea.h"
#include "routes/pages.h"
#include "routes/routes.h"
#include "service/servercontext.h"
#include "store/uploadkeys.h"
#include "util/json.h"
#include "util/messages.h"
#include "util/text.h"

#include <httplib.h>

namespace myarea {
namespace {

using httplib::Request;
using httplib::Response;
using pages::say;
using text::htmlEscape;
using Form = std::multimap<std::string, std::string>;

// A form of one button that posts to path of the area.
std::string button(const SignedIn& in, const std::string& path, const std::string& label,
                   const std::string& extra = std::string())
{
    // The hidden csrf field is what Area::posted checks on the receiving route. extra carries
    // further hidden fields, such as the flipped "open" or "disabled" value. path is relative to
    // the area, so in.area.url adds the public URL, the language prefix and "my/".
    return "<form method=\"post\" action=\"" + htmlEscape(in.area.url(path)) + "\">" +
           pages::hidden("csrf", in.web.csrf) + extra + "<button type=\"submit\">" +
           say(in.area.lang, label) + "</button></form>";
}

// Signed-out devices hear it on their push channel.
void tellEnded(ServerContext& ctx, const std::vector<std::string>& hashes)
{
    // The same {"logout":"1"} body goes to the push key of every hash. An empty list queues
    // nothing.
    const std::string logout = JsonObject().add("logout", "1").str();
    for (const std::string& hash : hashes)
        ctx.push.enqueue(PushHub::tokenKey(hash), logout, false, 86400);
}

// Builds the whole account page from the store on each call, so it shows current usage, sessions
// and settings after any change. escapedNotice goes into the page as given, so callers pass either
// say() output or text they have already run through htmlEscape. status lets error paths such as
// 429 or 503 still answer with the full page.
void accountPage(const SignedIn& in, Response& res, const std::string& escapedNotice = "",
                 const char* noticeClass = "info", int status = 200)
{
    ServerContext& ctx = in.area.ctx;
    const std::string& lang = in.area.lang;
    const int64_t userId = in.web.session.user.id;
    std::string body;
    if (!escapedNotice.empty())
        body += pages::notice(noticeClass, escapedNotice);
    // usage fills both counts through its out parameters; they start at zero.
    int64_t files = 0, bytes = 0;
    ctx.files.usage(userId, files, bytes);
    // A quota above zero is a limit. Otherwise the usage message gets an empty string in the
    // quota's place and no progress bar is drawn.
    const int64_t quota = ctx.accounts.quota(userId);
    body += "<h2>" + say(lang, "Storage") + "</h2><p id=\"usage\">" +
            htmlEscape(messages::usage(lang, files, text::formatBytes(bytes),
                                       quota > 0 ? text::formatBytes(quota) : std::string())) +
            "</p>";
    // The value is clamped to max: with 1.2 GB used under a 1 GB quota, the bar shows full instead
    // of overflowing.
    if (quota > 0)
        body += "<progress max=\"" + std::to_string(quota) + "\" value=\"" +
                std::to_string(std::min(bytes, quota)) + "\"></progress>";
    // minlength="6" only helps the browser. changePassword checks the length again, because the
    // form can be posted without it.
    body += "<h2>" + say(lang, "Change password") + "</h2><form method=\"post\" action=\"" +
            htmlEscape(in.area.url("account/password/")) + "\">" +
            pages::hidden("csrf", in.web.csrf) +
            pages::field(messages::say(lang, "Current password"), "current", "password", "",
                         "required autocomplete=\"current-password\"") +
            pages::field(messages::say(lang, "Password (at least 6 characters)"), "password",
                         "password", "", "required minlength=\"6\" autocomplete=\"new-password\"") +
            pages::field(messages::say(lang, "Password again"), "password2", "password", "",
                         "required autocomplete=\"new-password\"") +
            "<button type=\"submit\">" + say(lang, "Change password") + "</button></form>";
    body += "<h2>" + say(lang, "Sessions") + "</h2><table id=\"sessions\"><tr><th>" +
            say(lang, "Device") + "</th><th>" + say(lang, "Last used") + "</th><th></th></tr>";
    for (const auto& device : ctx.accounts.devices(userId)) {
        // Joins the hostname, os and ver with ", " and skips empty parts. With an empty hostname,
        // os "Linux" and ver "2", the name is "Linux, 2".
        std::string name = device.hostname;
        for (const std::string* part : {&device.os, &device.ver})
            if (!part->empty())
                name += (name.empty() ? "" : ", ") + *part;
        // The row whose tokenId is this request's session shows "This browser" instead of a
        // sign-out button, so the page never offers to end the session it is being served to.
        body += "<tr><td>" + htmlEscape(name) + "</td><td>" +
                htmlEscape(dateText(device.lastUsed)) + "</td><td>" +
                (device.tokenId == in.web.session.tokenId
                     ? say(lang, "This browser")
                     : button(in, "account/session/" + std::to_string(device.tokenId) + "/",
                              "Sign out")) +
                "</td></tr>";
    }
    // Both buttons post to account/(sxcu|revoke)/. uploaderKey tells them apart by the path.
    body += "</table><h2>" + say(lang, "Other upload programs") + "</h2><p>" +
            say(lang, "Other programs that read uploader files (.sxcu) can upload to this "
                      "server for your account. The file holds an upload key: downloading a "
                      "new file makes a new key and ends the old one. Keep the file to "
                      "yourself.") +
            "</p><div class=\"bar\">" +
            button(in, "account/sxcu/", "Download uploader file (.sxcu)") +
            button(in, "account/revoke/", "Revoke upload key") + "</div>";
    reply::html(res, status, in.area.page(in.web, messages::say(lang, "Your account"), body));
}

// When there is no session, Area::get has already written a redirect to the sign-in form and
// returns nothing, so no page is rendered.
void account(ServerContext& ctx, const Request& req, Response& res)
{
    if (const auto in = Area::get(ctx, req, res))
        accountPage(*in, res);
}

void changePassword(ServerContext& ctx, const Request& req, Response& res,
                    const httplib::ContentReader& reader)
{
    Form form;
    // Area::posted reads the form and checks its csrf token first. On any failure it has already
    // answered, and the handler just returns.
    const auto in = Area::posted(ctx, req, res, reader, form);
    if (!in)
        return;
    const std::string& lang = in->area.lang;
    const std::string password = text::formValue(form, "password");
    // The two new passwords are compared, then the length is checked, and only then is the current
    // password verified. Typing mistakes therefore never count as password attempts.
    if (password != text::formValue(form, "password2"))
        return accountPage(*in, res, say(lang, "The two passwords differ."), "error");
    // size() counts bytes, so the 6 here is six bytes of UTF-8, not six characters.
    if (password.size() < 6)
        return accountPage(*in, res, say(lang, "Password (at least 6 characters)"), "error");
    int wait = 0;
    // Checks against the signed-in account's own e-mail, so only that account's current password
    // is accepted.
    const auto user = websession::checkPassword(ctx, req, in->web.session.user.email,
                                                text::formValue(form, "current"), wait);
    // A nonzero wait means attempts are throttled. It is tested before user, so a throttled
    // request answers 429 with Retry-After instead of "Wrong password."
    if (wait) {
        res.set_header("Retry-After", std::to_string(wait));
        return accountPage(*in, res, htmlEscape(messages::retryIn(lang, wait)), "error", 429);
    }
    if (!user)
        return accountPage(*in, res, say(lang, "Wrong password."), "error");
    std::vector<std::string> ended;
    // The current session's tokenId is passed along with the new password. ended receives the
    // hashes of the sessions that were signed out. A false result answers 503 and nobody is told.
    if (!ctx.accounts.setPassword(user->id, password, in->web.session.tokenId, &ended))
        return accountPage(*in, res, say(lang, "The server is busy. Try again in a moment."),
                           "error", 503);
    // Devices are only told to log out after the change has succeeded.
    tellEnded(ctx, ended);
    accountPage(*in, res,
                say(lang, "The password was changed; your other sessions were signed out."));
}

void endSession(ServerContext& ctx, const Request& req, Response& res,
                const httplib::ContentReader& reader)
{
    Form form;
    const auto in = Area::posted(ctx, req, res, reader, form);
    if (!in)
        return;
    int64_t tokenId = 0;
    // The route allows 1 to 18 digits, which always fits in an int64, so the parsed value is the
    // id from the URL.
    text::parseInt64(req.matches[2], tokenId);
    // The revocation is scoped to the signed-in user's id. An empty hash means nothing was ended,
    // so no push is sent.
    const std::string hash = ctx.accounts.revokeDevice(in->web.session.user.id, tokenId);
    if (!hash.empty())
        tellEnded(ctx, {hash});
    // A 303 sends the browser back to the account page with a GET, so a reload does not post
    // again.
    res.set_redirect(in->area.url("account/"), 303);
}

void uploaderKey(ServerContext& ctx, const Request& req, Response& res,
                 const httplib::ContentReader& reader)
{
    Form form;
    const auto in = Area::posted(ctx, req, res, reader, form);
    if (!in)
        return;
    UploadKeys keys(ctx.db);
    const std::string& lang = in->area.lang;
    // One handler serves both routes: a path containing "/revoke" revokes the key, and anything
    // else (only sxcu, by the route) issues a new key file.
    if (req.path.find("/revoke") != std::string::npos) {
        // revoke reports whether a key existed, which chooses between the two notices.
        const bool had = keys.revoke(in->web.session.user.id);
        return accountPage(*in, res,
                           say(lang, had ? "The upload key was revoked: uploader files made for "
                                           "it no longer work."
                                         : "There was no upload key."));
    }
    sendUploaderFile(ctx, in->web.session.user.id, lang, res);
}

// The server's page: only administrators see it; to others it is missing.
std::optional<SignedIn> adminOnly(std::optional<SignedIn> in, Response& res)
{
    // Takes what Area::get or Area::posted returned. An empty result passes through, because those
    // functions have already answered. A signed-in non-administrator gets a 404, so the page looks
    // absent. For posts, the csrf check has already run before this one.
    if (in && !in->web.admin) {
        reply::html(res, 404, pages::errorPage(in->area.lang, 404, "Nothing here."));
        return std::nullopt;
    }
    return in;
}

void adminPage(const SignedIn& in, Response& res, const std::string& escapedNotice = "",
               const char* noticeClass = "info")
{
    ServerContext& ctx = in.area.ctx;
    const std::string& lang = in.area.lang;
    // The totals at the top are summed from the same list the table shows.
    const auto users = ctx.accounts.list();
    int64_t files = 0, bytes = 0;
    for (const auto& u : users) {
        files += u.files;
        bytes += u.bytes;
    }
    const bool open = ctx.accounts.registrationOpen();
    std::string body;
    if (!escapedNotice.empty())
        body += pages::notice(noticeClass, escapedNotice);
    // The hidden "open" field carries the opposite of the current state, so the one button toggles
    // it: while registration is open, it posts open=0.
    body += "<p id=\"totals\">" +
            say(lang, "Users: {1}. Files: {2}, {3}.",
                {std::to_string(users.size()), std::to_string(files), text::formatBytes(bytes)}) +
            "</p><div class=\"bar\"><span id=\"registration\">" +
            say(lang, open ? "Registration is open." : "Registration is closed.") + "</span>" +
            button(in, "admin/registration/", open ? "Close registration" : "Open registration",
                   pages::hidden("open", open ? "0" : "1")) +
            "</div><table id=\"users\"><tr><th>" + say(lang, "E-mail") + "</th><th>" +
            say(lang, "Storage") + "</th><th>" + say(lang, "Quota") + "</th><th></th></tr>";
    for (const auto& u : users) {
        const std::string id = std::to_string(u.user.id);
        const int64_t quota = ctx.accounts.quota(u.user.id);
        // The quota field shows the formatted quota, or stays empty with a "none" placeholder.
        // userAction takes an empty value as zero.
        body +=
            "<tr data-email=\"" + htmlEscape(u.user.email) + "\"><td>" + htmlEscape(u.user.email) +
            (u.user.admin ? " (" + say(lang, "administrator") + ")" : std::string()) +
            (u.user.disabled ? " <strong>" + say(lang, "disabled") + "</strong>" : std::string()) +
            "<br><span class=\"meta\">" + htmlEscape(u.user.name) + "</span></td><td>" +
            say(lang, "{1} in {2} files", {text::formatBytes(u.bytes), std::to_string(u.files)}) +
            "</td><td><form method=\"post\" class=\"bar\" action=\"" +
            htmlEscape(in.area.url("admin/user/" + id + "/quota/")) + "\">" +
            pages::hidden("csrf", in.web.csrf) + "<input name=\"quota\" size=\"6\" value=\"" +
            (quota > 0 ? htmlEscape(text::formatBytes(quota)) : std::string()) +
            "\" placeholder=\"" + say(lang, "none") + "\" aria-label=\"" + say(lang, "Quota") +
            "\"><button type=\"submit\">" + say(lang, "Set") + "</button></form></td><td>";
        // The administrator's own row gets no disable or remove controls. userAction also ignores
        // those two actions on oneself. Remove is a link to the removeQuestion confirmation page,
        // not a post.
        if (u.user.id != in.web.session.user.id)
            body += button(in, "admin/user/" + id + "/disabled/",
                           u.user.disabled ? "Enable" : "Disable",
                           pages::hidden("disabled", u.user.disabled ? "0" : "1")) +
                    "<a class=\"remove\" href=\"" +
                    htmlEscape(in.area.url("admin/user/" + id + "/remove/")) + "\">" +
                    say(lang, "Remove") + "</a>";
        body += "</td></tr>";
    }
    body += "</table>";
    reply::html(res, 200, in.area.page(in.web, messages::say(lang, "Server"), body));
}

void admin(ServerContext& ctx, const Request& req, Response& res)
{
    if (const auto in = adminOnly(Area::get(ctx, req, res), res))
        adminPage(*in, res);
}

void registration(ServerContext& ctx, const Request& req, Response& res,
                  const httplib::ContentReader& reader)
{
    Form form;
    const auto in = adminOnly(Area::posted(ctx, req, res, reader, form), res);
    if (!in)
        return;
    // Only "1" opens registration; any other value, or a missing field, closes it.
    ctx.accounts.setRegistrationOpen(text::formValue(form, "open") == "1");
    res.set_redirect(in->area.url("admin/"), 303);
}

// The user of an administrator's action (matches[2]).
std::optional<User> targetUser(ServerContext& ctx, const Request& req)
{
    int64_t id = 0;
    // Returns nothing when matches[2] does not parse or when no user has that id.
    return text::parseInt64(req.matches[2], id) ? ctx.accounts.findById(id) : std::nullopt;
}

void userAction(ServerContext& ctx, const Request& req, Response& res,
                const httplib::ContentReader& reader)
{
    Form form;
    const auto in = adminOnly(Area::posted(ctx, req, res, reader, form), res);
    if (!in)
        return;
    const std::string& lang = in->area.lang;
    const auto user = targetUser(ctx, req);
    if (!user)
        return reply::html(res, 404, pages::errorPage(lang, 404, "Nothing here."));
    // matches[3] is one of quota, disabled or remove, as the route allows.
    const std::string action = req.matches[3];
    if (action == "quota") {
        int64_t bytes = 0;
        const std::string value = text::trim(text::formValue(form, "quota"));
        // An empty field becomes "0", so clearing it removes the limit, because pages treat a
        // quota of zero or less as none. A value such as "500M" is parsed into bytes, and anything
        // unparsable redraws the page with an error.
        if (!text::parseSize(value.empty() ? "0" : value, bytes))
            return adminPage(*in, res, say(lang, "A quota is a size such as 500M or 2G."), "error");
        ctx.accounts.setQuota(user->id, bytes);
    } else if (action == "disabled" && user->id != in->web.session.user.id) {
        std::vector<std::string> ended;
        ctx.accounts.setDisabled(user->id, text::formValue(form, "disabled") == "1", &ended);
        tellEnded(ctx, ended);
    } else if (action == "remove" && user->id != in->web.session.user.id) {
        // The session hashes are read and pushed while the account still exists. The files are
        // removed before the account itself.
        tellEnded(ctx, ctx.accounts.tokenHashes(user->id));
        ctx.files.removeAllForUser(user->id);
        ctx.accounts.removeUser(user->id);
    }
    // Every branch that gets this far, including the ignored ones, returns to the server page with
    // a 303.
    res.set_redirect(in->area.url("admin/"), 303);
}

void removeQuestion(ServerContext& ctx, const Request& req, Response& res)
{
    const auto in = adminOnly(Area::get(ctx, req, res), res);
    if (!in)
        return;
    const auto user = targetUser(ctx, req);
    const std::string& lang = in->area.lang;
    if (!user)
        return reply::html(res, 404, pages::errorPage(lang, 404, "Nothing here."));
    // The form has no action, so it posts back to /admin/user/ID/remove/, which is userAction's
    // remove route.
    const std::string body =
        "<p>" + say(lang, "Remove the account {1} and all its files?", {user->email}) +
        "</p><form method=\"post\" class=\"confirm\">" + pages::hidden("csrf", in->web.csrf) +
        "<button type=\"submit\">" + say(lang, "Remove") + "</button> <a href=\"" +
        htmlEscape(in->area.url("admin/")) + "\">" + say(lang, "Cancel") + "</a></form>";
    reply::html(res, 200, in->area.page(in->web, messages::say(lang, "Server"), body));
}

} // namespace

// Each pattern is appended to the area's base, so matches[1] is the language prefix and the
// pattern's groups start at matches[2]. Ids are limited to 18 digits so they always fit in an
// int64.
void registerAccountPages(httplib::Server& server, ServerContext& ctx)
{
    get(server, ctx, "/account/?", account);
    post(server, ctx, "/account/password/?", changePassword);
    post(server, ctx, "/account/session/([0-9]{1,18})/?", endSession);
    post(server, ctx, "/account/(sxcu|revoke)/?", uploaderKey);
    get(server, ctx, "/admin/?", admin);
    post(server, ctx, "/admin/registration/?", registration);
    post(server, ctx, "/admin/user/([0-9]{1,18})/(quota|disabled|remove)/?", userAction);
    get(server, ctx, "/admin/user/([0-9]{1,18})/remove/?", removeQuestion);
}

} // namespace myarea
