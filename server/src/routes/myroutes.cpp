// SPDX-License-Identifier: GPL-3.0-or-later
// The signed-in web area under /my/ (with the site's language prefixes):
// the sign-in form, the gallery of one's uploads with search, filter and
// delete. Every action works as a plain form; the area's script (area.js)
// only adds to it. Forms carry the session's token (websession.h).
#include "routes/myarea.h"

#include "http/reply.h"
#include "media/thumbnail.h"
#include "routes/pageform.h"
#include "routes/pages.h"
#include "routes/routes.h"
#include "routes/websession.h"
#include "service/servercontext.h"
#include "util/crypto.h"
#include "util/json.h"
#include "util/messages.h"
#include "util/passwordgate.h"
#include "util/text.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace myarea {

using httplib::Request;
using httplib::Response;
using pages::say;
using text::htmlEscape;

namespace {

// The number of tiles on one gallery page; it also sets the offset, as (page - 1) * 60.
constexpr int kPageSize = 60;

// Any maps to an empty string, so no kind parameter is written for it and its option value is
// empty.
std::string kindName(FileStore::Kind kind)
{
    switch (kind) {
    case FileStore::Kind::Pictures:
        return "pictures";
    case FileStore::Kind::Videos:
        return "videos";
    case FileStore::Kind::Other:
        return "other";
    case FileStore::Kind::Any:
        break;
    }
    return std::string();
}

// The inverse of kindName. An empty or unknown name gives Any.
FileStore::Kind kindOf(const std::string& name)
{
    for (const auto kind :
         {FileStore::Kind::Pictures, FileStore::Kind::Videos, FileStore::Kind::Other})
        if (name == kindName(kind))
            return kind;
    return FileStore::Kind::Any;
}

// The few letters of a file's icon: its name's extension, else its type's.
std::string iconText(const StoredFile& f)
{
    const size_t dot = f.name.rfind('.');
    // The extension is used only when the dot is within the last five characters, that is, at most
    // four letters after it. "photo.jpeg" gives "jpeg", while "notes.markdown" falls back to the
    // MIME subtype's first four letters, so "application/octet-stream" gives "octe". If the MIME
    // type has no slash, npos + 1 is 0 and the type's first four characters are used.
    std::string ext = dot != std::string::npos && f.name.size() - dot <= 5
                          ? f.name.substr(dot + 1)
                          : f.mime.substr(f.mime.find('/') + 1, 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    // A name ending in "." gives an empty extension and shows "FILE".
    return ext.empty() ? "FILE" : ext;
}

// A picture's thumbnail, or a video's frame unless none can be taken (not
// a video we read, no ffmpeg, or it failed): other files show their type.
bool hasPicture(const ServerContext& ctx, const StoredFile& f)
{
    // Inline images always get a thumbnail. A video gets one unless an earlier attempt failed; it
    // needs either a stored thumbnail or a frame that can be made now.
    if (text::isInlineImage(f.mime))
        return true;
    if (f.mime.rfind("video/", 0) != 0 || f.thumbnailFailed)
        return false;
    return f.thumbnail || thumbnail::canMake(ctx.files.filePath(f.id));
}

std::string tile(const Area& area, const StoredFile& f)
{
    const ServerContext& ctx = area.ctx;
    const std::string& lang = area.lang;
    const std::string link = ctx.fileUrl(f.id, f.name);
    std::string html = "<li class=\"tile\" data-id=\"" + f.id + "\"><a class=\"thumb\" href=\"" +
                       htmlEscape(link) + "\">";
    if (hasPicture(ctx, f))
        html += "<img src=\"" + htmlEscape(ctx.thumbUrl(f)) +
                "\" alt=\"\" loading=\"lazy\" width=\"160\" height=\"120\">";
    else
        html += "<span class=\"icon\">" + htmlEscape(iconText(f)) + "</span>";
    html += "</a><div class=\"name\">" + htmlEscape(f.name) + "</div><div class=\"meta\">" +
            htmlEscape(text::formatBytes(f.size)) + ", " + htmlEscape(dateText(f.created));
    // Zero or less means no expiry and no view limit. Views left is clamped at zero, so maxViews 5
    // with 7 views shows 0.
    if (f.expires > 0)
        html += "<br>" + say(lang, "Expires {1}", {dateText(f.expires)});
    if (f.maxViews > 0)
        html += "<br>" + say(lang, "Views left: {1}",
                             {std::to_string(std::max<int64_t>(0, f.maxViews - f.views))});
    if (f.isProtected())
        html += "<br>" + say(lang, "Password protected");
    // Only the copy button needs the script, so it carries js-only. Delete and Edit are plain
    // links to their own pages.
    html += "</div><div class=\"actions\"><a href=\"" + htmlEscape(link) + "\">" +
            say(lang, "Open") + "</a><a href=\"" + htmlEscape(ctx.shareUrl(f.id)) + "\">" +
            say(lang, "Share page") + "</a><button type=\"button\" class=\"copy js-only\" " +
            "data-link=\"" + htmlEscape(link) + "\">" + say(lang, "Copy link") +
            "</button><a class=\"edit\" href=\"" + htmlEscape(area.url("file/" + f.id + "/")) +
            "\">" + say(lang, "Edit") + "</a><a class=\"delete\" href=\"" +
            htmlEscape(area.url("delete/" + f.id + "/")) + "\">" + say(lang, "Delete") +
            "</a></div></li>\n";
    return html;
}

std::string signInPage(ServerContext& ctx, const Request& req, Response& res,
                       const std::string& prefix, const std::string& email,
                       const std::string& error)
{
    const std::string lang = messages::pageLanguage(req, prefix);
    const Area area{ctx, lang, prefix};
    std::string body;
    if (!error.empty())
        body += pages::notice("error", htmlEscape(error));
    body += "<form method=\"post\" action=\"" + htmlEscape(area.url("signin/")) + "\">" +
            pages::hidden("csrf", websession::signInToken(ctx, req, res)) +
            pages::field(messages::say(lang, "E-mail"), "email", "email", email,
                         "required autocomplete=\"username\"") +
            pages::field(messages::say(lang, "Password"), "password", "password", "",
                         "required autocomplete=\"current-password\"") +
            "<button type=\"submit\">" + say(lang, "Sign in") + "</button></form><p><a href=\"" +
            htmlEscape(ctx.config.publicUrl + "auth.php?lang=" + lang +
                       "&redirect_uri=" + text::urlEncode(area.url(""))) +
            "\">" + say(lang, "Sign in with a social network") + "</a> &middot; <a href=\"" +
            htmlEscape(area.site("users/register/")) + "\">" + say(lang, "Create an account") +
            "</a></p>";
    return pages::layout(lang, messages::say(lang, "Sign in"), body);
}

std::string pageLink(const Area& area, const std::string& search, FileStore::Kind kind,
                     int64_t page)
{
    // Each present parameter is added with a leading "&", then the first one becomes "?". A Videos
    // filter on page 2 gives "?kind=videos&page=2". Page 1 and an empty filter are left out, so
    // with nothing set the link is the area's home.
    std::string query;
    if (!search.empty())
        query += "&q=" + text::urlEncode(search);
    if (kind != FileStore::Kind::Any)
        query += "&kind=" + kindName(kind);
    if (page > 1)
        query += "&page=" + std::to_string(page);
    if (!query.empty())
        query[0] = '?';
    return area.url(query);
}

std::string gallery(const Area& area, const WebSession& web, const Request& req)
{
    const std::string& lang = area.lang;
    const auto q = text::parseQuery(req.target);
    // The search text is cut to at most 200 by truncateUtf8 before it is used or echoed back.
    const std::string search = text::truncateUtf8(text::formValue(q, "q"), 200);
    const FileStore::Kind kind = kindOf(text::formValue(q, "kind"));
    int64_t page = 1;
    // A missing, unparsable or below-1 page becomes 1. Pages above 1,000,000 are capped, which
    // keeps the offset (page - 1) * 60 bounded.
    if (!text::parseInt64(text::formValue(q, "page"), page) || page < 1)
        page = 1;
    page = std::min<int64_t>(page, 1000000);
    int64_t total = 0;
    // pageForUser returns only this user's files for the page and sets total to the count of all
    // matches.
    const auto files = area.ctx.files.pageForUser(web.session.user.id, search, kind,
                                                  (page - 1) * kPageSize, kPageSize, total);
    std::string body = uploadForm(area, web) + "<form method=\"get\" class=\"bar\" action=\"" +
                       htmlEscape(area.url("")) + "\"><input type=\"search\" name=\"q\" value=\"" +
                       htmlEscape(search) + "\" aria-label=\"" + say(lang, "Search by name") +
                       "\" placeholder=\"" + say(lang, "Search by name") +
                       "\"><select name=\"kind\" aria-label=\"" + say(lang, "Kind") + "\">";
    const std::pair<FileStore::Kind, const char*> kinds[] = {
        {FileStore::Kind::Any, "All files"},
        {FileStore::Kind::Pictures, "Pictures"},
        {FileStore::Kind::Videos, "Videos"},
        {FileStore::Kind::Other, "Other files"}};
    // Any's option value is "", which kindOf maps back to Any when the form is sent.
    for (const auto& [value, label] : kinds)
        body += "<option value=\"" + kindName(value) + "\"" + (value == kind ? " selected" : "") +
                ">" + say(lang, label) + "</option>";
    body += "</select><button type=\"submit\">" + say(lang, "Search") + "</button></form>";
    body += "<p class=\"meta\" id=\"count\">" + say(lang, "Files: {1}", {std::to_string(total)}) +
            "</p><ul class=\"gallery\" " + "id=\"gallery\">\n";
    for (const StoredFile& f : files)
        body += tile(area, f);
    body += "</ul>";
    // The empty message tells "nothing uploaded" apart from "nothing matches the search or
    // filter".
    if (files.empty())
        body += "<p>" +
                say(lang, search.empty() && kind == FileStore::Kind::Any ? "No uploads yet."
                                                                         : "No file matches.") +
                "</p>";
    // This is a ceiling division: 121 files make (121 + 59) / 60 = 3 pages. A page past the last
    // shows an empty list but still links to the one before it.
    const int64_t pages = (total + kPageSize - 1) / kPageSize;
    if (pages > 1) {
        body += "<p class=\"pages\">";
        if (page > 1)
            body += "<a rel=\"prev\" href=\"" + htmlEscape(pageLink(area, search, kind, page - 1)) +
                    "\">" + say(lang, "Newer") + "</a>";
        body += "<span>" +
                say(lang, "Page {1} of {2}", {std::to_string(page), std::to_string(pages)}) +
                "</span>";
        if (page < pages)
            body += "<a rel=\"next\" href=\"" + htmlEscape(pageLink(area, search, kind, page + 1)) +
                    "\">" + say(lang, "Older") + "</a>";
        body += "</p>";
    }
    return area.page(web, messages::say(lang, "My uploads"), body);
}

void home(ServerContext& ctx, const Request& req, Response& res)
{
    const std::string prefix = req.matches[1];
    const auto web = websession::current(ctx, req);
    // A signed-in visitor always gets the gallery, even when a code is in the URL.
    if (web)
        return reply::html(
            res, 200, gallery(Area{ctx, messages::pageLanguage(req, prefix), prefix}, *web, req));
    // The social sign-in's code comes back here.
    const std::string code = text::formValue(text::parseQuery(req.target), "code");
    if (!code.empty()) {
        const std::string lang = messages::pageLanguage(req, prefix);
        const std::string address = LoginThrottle::clientAddress(req);
        // Code attempts are throttled by client address before any code is redeemed.
        if (const int wait = ctx.logins.codeRetryAfter(address)) {
            res.set_header("Retry-After", std::to_string(wait));
            return reply::html(
                res, 429, signInPage(ctx, req, res, prefix, "", messages::retryIn(lang, wait)));
        }
        const auto user = ctx.accounts.redeemCode(code);
        // Only a code that does not redeem counts as a failure. A redeemed code whose session
        // could not be started also ends on the "Invalid or expired code" page.
        if (!user)
            ctx.logins.codeFailed(address);
        else if (websession::signIn(ctx, req, res, *user))
            return void(res.set_redirect(Area{ctx, lang, prefix}.url(""), 303));
        return reply::html(
            res, 200,
            signInPage(ctx, req, res, prefix, "", messages::say(lang, "Invalid or expired code.")));
    }
    reply::html(res, 200, signInPage(ctx, req, res, prefix, "", ""));
}

void signInSubmit(ServerContext& ctx, const Request& req, Response& res,
                  const httplib::ContentReader& reader)
{
    const std::string prefix = req.matches[1];
    const std::string lang = messages::pageLanguage(req, prefix);
    std::multimap<std::string, std::string> form;
    // readForm answers the request itself when it returns false.
    if (!pages::readForm(lang, req, res, reader, ctx.config.publicUrl, form))
        return;
    const std::string email = text::trim(text::formValue(form, "email"));
    // The e-mail is trimmed first, so every error page can fill it back in.
    if (!websession::signInTokenMatches(req, form))
        return reply::html(res, 403,
                           signInPage(ctx, req, res, prefix, email,
                                      messages::say(lang, "The form has expired. Try again.")));
    int wait = 0;
    // The token is checked first, then the throttled password check, then the session is created.
    // A refused token never counts as a password attempt.
    const auto user =
        websession::checkPassword(ctx, req, email, text::formValue(form, "password"), wait);
    if (wait) {
        res.set_header("Retry-After", std::to_string(wait));
        return reply::html(res, 429,
                           signInPage(ctx, req, res, prefix, email, messages::retryIn(lang, wait)));
    }
    if (!user)
        return reply::html(res, 200,
                           signInPage(ctx, req, res, prefix, email,
                                      messages::say(lang, "Wrong e-mail or password.")));
    // A correct password whose session could not be started answers 500 instead of redirecting.
    if (!websession::signIn(ctx, req, res, *user))
        return reply::html(
            res, 500,
            pages::errorPage(lang, 500, "The server could not sign you in. Try again later."));
    res.set_redirect(Area{ctx, lang, prefix}.url(""), 303);
}

void signOutSubmit(ServerContext& ctx, const Request& req, Response& res,
                   const httplib::ContentReader& reader)
{
    std::multimap<std::string, std::string> form;
    // Signing out is a posted form, so it needs the session's csrf token like any other action.
    const auto area = Area::posted(ctx, req, res, reader, form);
    if (!area)
        return;
    websession::signOut(ctx, res, area->web);
    res.set_redirect(area->area.url(""), 303);
}

void deletePage(ServerContext& ctx, const Request& req, Response& res)
{
    const auto area = Area::get(ctx, req, res);
    if (!area)
        return;
    // ownFile makes another user's file look the same as an absent one.
    const auto f = area->ownFile(req.matches[2]);
    if (!f)
        return area->area.missing(res);
    const std::string& lang = area->area.lang;
    // The form has no action, so it posts back to the same delete URL, which deleteSubmit serves.
    const std::string body =
        "<p>" + say(lang, "Delete {1} for good? Its links stop working at once.", {f->name}) +
        "</p><form method=\"post\" class=\"confirm\">" + pages::hidden("csrf", area->web.csrf) +
        "<button type=\"submit\">" + say(lang, "Delete") + "</button> <a href=\"" +
        htmlEscape(area->area.url("")) + "\">" + say(lang, "Cancel") + "</a></form>";
    reply::html(res, 200,
                area->area.page(area->web, messages::say(lang, "Delete {1}", {f->name}), body));
}

// The area's script sends the forms of a file from the gallery and asks for
// JSON: "success", and "error" (in the page's language) or the file's new
// tile.
bool wantsJson(const Request& req)
{
    // Any Accept header containing "application/json" counts, wherever it appears in the header.
    return req.get_header_value("Accept").find("application/json") != std::string::npos;
}

void jsonRefusal(const Area& area, Response& res, const std::string& message)
{
    reply::error(res, messages::say(area.lang, message));
}

void deleteSubmit(ServerContext& ctx, const Request& req, Response& res,
                  const httplib::ContentReader& reader)
{
    std::multimap<std::string, std::string> form;
    const auto area = Area::posted(ctx, req, res, reader, form);
    if (!area)
        return;
    const bool json = wantsJson(req);
    // The removal is scoped to the signed-in user, so another user's file is reported as not
    // found.
    if (!ctx.files.removeForUser(req.matches[2], area->web.session.user.id))
        return json ? jsonRefusal(area->area, res, "File not found.") : area->area.missing(res);
    if (json)
        return reply::json(res, JsonObject().add("success", "true").str());
    res.set_redirect(area->area.url(""), 303);
}

// The highest number of remaining views the edit form accepts.
constexpr int64_t kMaxViewsLeft = 1000000000;
// The longest file password, in bytes, that is accepted for hashing.
constexpr size_t kMaxPasswordBytes = 256;

void editPage(ServerContext& ctx, const Request& req, Response& res)
{
    const auto area = Area::get(ctx, req, res);
    if (!area)
        return;
    const auto f = area->ownFile(req.matches[2]);
    if (!f)
        return area->area.missing(res);
    const std::string& lang = area->area.lang;
    std::string body =
        "<p>" + htmlEscape(text::formatBytes(f->size)) + ", " + htmlEscape(f->mime) + "</p>";
    if (f->expires > 0)
        body += "<p>" + say(lang, "Expires {1}", {dateText(f->expires)}) + "</p>";
    body +=
        "<form method=\"post\" class=\"confirm\">" + pages::hidden("csrf", area->web.csrf) +
        "<label for=\"expires_in\">" + say(lang, "Expires") + "</label>" +
        expirySelect(lang, f->expires > 0) +
        pages::field(messages::say(lang, "Views left (empty: no limit)"), "views_left", "number",
                     f->maxViews > 0 ? std::to_string(std::max<int64_t>(0, f->maxViews - f->views))
                                     : std::string(),
                     "min=\"1\"") +
        pages::field(messages::say(lang, f->isProtected()
                                             ? "New password (empty: keep the current one)"
                                             : "Password (empty: none)"),
                     "password", "password", "", "autocomplete=\"new-password\"");
    if (f->isProtected())
        body += "<label><input type=\"checkbox\" name=\"no_password\" value=\"1\" "
                "style=\"width:auto\"> " +
                say(lang, "Remove the password") + "</label>";
    body += "<button type=\"submit\">" + say(lang, "Save") + "</button> <a href=\"" +
            htmlEscape(area->area.url("")) + "\">" + say(lang, "Cancel") + "</a></form>";
    reply::html(res, 200, area->area.page(area->web, f->name, body));
}

void editSubmit(ServerContext& ctx, const Request& req, Response& res,
                const httplib::ContentReader& reader)
{
    std::multimap<std::string, std::string> form;
    const auto area = Area::posted(ctx, req, res, reader, form);
    if (!area)
        return;
    const auto f = area->ownFile(req.matches[2]);
    if (!f)
        return area->area.missing(res);
    const std::string& lang = area->area.lang;
    const bool json = wantsJson(req);
    auto refuse = [&](const char* message) {
        if (json)
            return jsonRefusal(area->area, res, message);
        reply::html(res, 400, pages::errorPage(lang, 400, message));
    };
    // The expiry field is read as follows. "0" or empty means never. "keep" keeps the file's
    // current expiry. Any other value must be 1 to 316,224,000 seconds (366-day years times ten)
    // from now; "3600" sets it one hour ahead.
    const std::string expiry = text::formValue(form, "expires_in");
    int64_t expires = f->expires, seconds = 0;
    if (expiry == "0" || expiry.empty())
        expires = 0;
    else if (expiry != "keep") {
        if (!text::parseInt64(expiry, seconds) || seconds < 1 || seconds > 10LL * 366 * 86400)
            return refuse("The expiry is not valid.");
        expires = text::now() + seconds;
    }
    int64_t viewsLeft = 0;
    const std::string views = text::trim(text::formValue(form, "views_left"));
    // isDigits rejects signs and spaces before the range check of 1 to 1,000,000,000. An empty
    // field leaves viewsLeft at 0, which the form labels as no limit.
    if (!views.empty() && (!text::isDigits(views) || !text::parseInt64(views, viewsLeft) ||
                           viewsLeft < 1 || viewsLeft > kMaxViewsLeft))
        return refuse("The number of views is not valid.");
    const std::string password = text::formValue(form, "password");
    // The length is checked before any hashing work.
    if (password.size() > kMaxPasswordBytes)
        return refuse("The password is too long.");
    // The password changes when a new one is typed or the remove box is checked. With only the box
    // checked, passHash stays empty. With both, the typed password is used.
    const bool setPassword = !password.empty() || text::formValue(form, "no_password") == "1";
    std::string passHash;
    if (!password.empty()) {
        PasswordGate::Turn turn;
        // Hashing happens only after the turn is entered, and the turn lasts until the end of this
        // block.
        if (!turn.entered())
            return refuse("The server is busy. Try again in a moment.");
        passHash = crypto::passwordHash(password);
        if (passHash.empty())
            return refuse("The server could not protect the file. Try again later.");
    }
    // changeRules is also scoped to the user's id. A false result is reported as a missing file.
    if (!ctx.files.changeRules(f->id, area->web.session.user.id, expires, viewsLeft, setPassword,
                               passHash))
        return json ? jsonRefusal(area->area, res, "File not found.") : area->area.missing(res);
    if (json) {
        // The file is read again so the returned tile shows the saved rules.
        const auto changed = area->ownFile(f->id);
        if (!changed)
            return jsonRefusal(area->area, res, "File not found.");
        return reply::json(
            res, JsonObject().add("success", "true").add("tile", tile(area->area, *changed)).str());
    }
    res.set_redirect(area->area.url(""), 303);
}

} // namespace

std::string expirySelect(const std::string& lang, bool withKeep)
{
    // Option values are seconds, the same numbers editSubmit accepts. "keep" exists, and is
    // preselected, only when withKeep is set.
    std::string html = "<select id=\"expires_in\" name=\"expires_in\">";
    if (withKeep)
        html += "<option value=\"keep\" selected>" + say(lang, "As it is") + "</option>";
    const std::pair<const char*, const char*> choices[] = {{"", "Never"},
                                                           {"3600", "In an hour"},
                                                           {"86400", "In a day"},
                                                           {"604800", "In a week"},
                                                           {"2592000", "In 30 days"}};
    for (const auto& [value, label] : choices)
        html += std::string("<option value=\"") + value + "\">" + say(lang, label) + "</option>";
    return html + "</select>";
}

std::string dateText(int64_t unixSeconds)
{
    // "2026-12-14T19:58:35Z" as "2026-12-14 19:58 UTC".
    const std::string iso = text::isoTime(unixSeconds);
    // A time string shorter than 16 characters is returned unchanged.
    return iso.size() >= 16 ? iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC" : iso;
}

std::string Area::url(const std::string& path) const
{
    // Every page of the area lives under "my/". With prefix "de", "account/" becomes publicUrl +
    // "de/my/account/".
    return site("my/" + path);
}

std::string Area::site(const std::string& path) const
{
    // Nothing is inserted between publicUrl and the rest, so the result has a slash there only if
    // publicUrl ends with one.
    return ctx.config.publicUrl + (prefix.empty() ? "" : prefix + "/") + path;
}

std::string Area::page(const WebSession& web, const std::string& title,
                       const std::string& body) const
{
    // The Server link appears only for administrators. Sign-out is a form carrying the csrf token,
    // not a link.
    const std::string menu =
        "<nav><a href=\"" + htmlEscape(url("")) + "\">" + say(lang, "My uploads") +
        "</a><a href=\"" + htmlEscape(url("account/")) + "\">" + say(lang, "Account") + "</a>" +
        (web.admin ? "<a href=\"" + htmlEscape(url("admin/")) + "\">" + say(lang, "Server") + "</a>"
                   : std::string()) +
        "<span>" + htmlEscape(web.session.user.email) + "</span><form method=\"post\" action=\"" +
        htmlEscape(url("signout/")) + "\">" + pages::hidden("csrf", web.csrf) +
        "<button type=\"submit\">" + say(lang, "Sign out") + "</button></form></nav>";
    // The script's URL has no language prefix; there is one script for every language.
    return pages::areaLayout(lang, title, menu, body, ctx.config.publicUrl + "my/area.js");
}

void Area::missing(Response& res) const
{
    reply::html(res, 404, pages::errorPage(lang, 404, "File not found."));
}

std::optional<StoredFile> SignedIn::ownFile(const std::string& id) const
{
    // A file that exists but belongs to someone else gives the same empty result as a missing one.
    auto f = area.ctx.files.find(id);
    if (!f || f->userId != web.session.user.id)
        return std::nullopt;
    return f;
}

std::optional<SignedIn> Area::get(ServerContext& ctx, const Request& req, Response& res)
{
    const std::string prefix = req.matches[1];
    const std::string lang = messages::pageLanguage(req, prefix);
    const Area area{ctx, lang, prefix};
    auto web = websession::current(ctx, req);
    // Without a session, the visitor is sent with a 303 to the area's home, which shows the
    // sign-in form.
    if (!web) {
        res.set_redirect(area.url(""), 303);
        return std::nullopt;
    }
    return SignedIn{area, *web};
}

std::optional<SignedIn> Area::posted(ServerContext& ctx, const Request& req, Response& res,
                                     const httplib::ContentReader& reader,
                                     std::multimap<std::string, std::string>& form)
{
    const std::string prefix = req.matches[1];
    const std::string lang = messages::pageLanguage(req, prefix);
    // The order is: the form is read first, then the session is required, then its csrf token must
    // match. Each failing step has already written the response.
    if (!pages::readForm(lang, req, res, reader, ctx.config.publicUrl, form))
        return std::nullopt;
    auto signedIn = Area::get(ctx, req, res);
    if (!signedIn)
        return std::nullopt;
    if (!websession::tokenMatches(signedIn->web, text::formValue(form, "csrf"))) {
        reply::html(
            res, 403,
            pages::errorPage(lang, 403, "The form has expired. Reload the page and try again."));
        return std::nullopt;
    }
    return signedIn;
}

namespace {

// An optional two-letter lowercase prefix is captured as group 1, followed by "/my". The groups of
// each route's own pattern start at matches[2].
const std::string kBase = R"((?:/([a-z]{2}))?/my)";

} // namespace

void get(httplib::Server& server, ServerContext& ctx, const std::string& pattern, PageFn fn)
{
    // ctx is captured by reference, so it must outlive the server. fn is captured by value.
    server.Get(kBase + pattern,
               [&ctx, fn](const Request& req, Response& res) { fn(ctx, req, res); });
}

void post(httplib::Server& server, ServerContext& ctx, const std::string& pattern, FormFn fn)
{
    server.Post(kBase + pattern,
                [&ctx, fn](const Request& req, Response& res,
                           const httplib::ContentReader& reader) { fn(ctx, req, res, reader); });
}

} // namespace myarea

// The delete and file URLs are registered for both GET and POST. Their confirm and edit forms have
// no action and rely on posting back to the same URL. File ids are 24 lowercase hex characters.
void registerMyRoutes(httplib::Server& server, ServerContext& ctx)
{
    using namespace myarea;
    get(server, ctx, "/?", home);
    post(server, ctx, "/signin/?", signInSubmit);
    post(server, ctx, "/signout/?", signOutSubmit);
    get(server, ctx, "/delete/([0-9a-f]{24})/?", deletePage);
    post(server, ctx, "/delete/([0-9a-f]{24})/?", deleteSubmit);
    get(server, ctx, "/file/([0-9a-f]{24})/?", editPage);
    post(server, ctx, "/file/([0-9a-f]{24})/?", editSubmit);
    // Adds the account and server pages under the same base.
    registerAccountPages(server, ctx);
    registerMyScript(server);
}
