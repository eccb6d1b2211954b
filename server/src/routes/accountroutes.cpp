// SPDX-License-Identifier: GPL-3.0-or-later
// The account page: with the account's e-mail and password, download an
// uploader file (.sxcu) for other upload programs (which makes a new upload
// key and ends the old one), or revoke the upload key.
#include "http/reply.h"
#include "routes/myarea.h"
#include "routes/pageform.h"
#include "routes/pages.h"
#include "routes/routes.h"
#include "routes/websession.h"
#include "service/servercontext.h"
#include "store/uploadkeys.h"
#include "util/json.h"
#include "util/messages.h"
#include "util/text.h"

#include <httplib.h>

namespace myarea {
namespace {

std::string host(const std::string& url)
{
    const size_t start = url.find("://");
    std::string rest = start == std::string::npos ? url : url.substr(start + 3);
    return rest.substr(0, rest.find('/'));
}

// The uploader file for key: the key upload with the links of its answer.
std::string uploaderFile(const ServerContext& ctx, const std::string& key)
{
    // Values in braces are left for the uploading program to fill from the JSON answer of the
    // upload. RequestURL appends "api/keyupload.php" directly, so publicUrl is expected to end in
    // '/'.
    const Json file = JsonObject()
                          .add("Version", "15.0.0")
                          .add("Name", "zorvane-cloud (" + host(ctx.config.publicUrl) + ")")
                          .add("DestinationType", "ImageUploader, FileUploader")
                          .add("RequestMethod", "POST")
                          .add("RequestURL", ctx.config.publicUrl + "api/keyupload.php")
                          .add("Headers", JsonObject().add("X-Upload-Key", key).value())
                          .add("Body", "MultipartFormData")
                          .add("FileFormName", "file")
                          .add("URL", "{json:fileurl}")
                          .add("ThumbnailURL", "{json:thumbnail}")
                          .add("DeletionURL", "{json:delete_url}")
                          .add("ErrorMessage", "{json:error}")
                          .value();
    // The file is indented by two spaces with non-ASCII kept as is, and invalid UTF-8 (for example
    // in publicUrl) is replaced rather than making dump throw.
    return file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace

void sendUploaderFile(ServerContext& ctx, int64_t userId, const std::string& lang,
                      httplib::Response& res)
{
    const std::string key = UploadKeys(ctx.db).issue(userId);
    // An empty key means issue failed; no file is sent then, since the key is the file's only
    // credential.
    if (key.empty())
        return reply::html(res, 500,
                           pages::errorPage(lang, 500, "No key could be made. Try again."));
    reply::attachment(res, "zorvane-cloud.sxcu", uploaderFile(ctx, key),
                      "application/json; charset=utf-8");
}

} // namespace myarea

namespace {

using httplib::Request;
using httplib::Response;

// Group 1 is an optional two-letter language prefix: "/de/users/account" gives "de",
// "/users/account/" leaves it empty, and pageLanguage passes it on.
const char kPath[] = R"((?:/([a-z]{2}))?/users/account/?)";

// escapedNotice goes into the page unchanged, so callers pass HTML that is already escaped
// (pages::say output, or text::htmlEscape for the wait message). noticeClass stays "error" except
// after a revoke, which passes "info".
std::string accountPage(const std::string& lang, const std::string& email,
                        const std::string& escapedNotice, const char* noticeClass = "error")
{
    std::string body;
    if (!escapedNotice.empty())
        body += pages::notice(noticeClass, escapedNotice);
    // Both buttons share the name "action", so the one pressed sends "sxcu" or "revoke". The
    // e-mail is filled back in; the password field always starts empty.
    body += "<p>" +
            pages::say(lang, "Other programs that read uploader files (.sxcu) can upload to this "
                             "server for your account. The file holds an upload key: "
                             "downloading a new file makes a new key and ends the old one. Keep "
                             "the file to yourself.") +
            "</p><form method=\"post\">" +
            pages::field(messages::say(lang, "E-mail"), "email", "email", email, "required") +
            pages::field(messages::say(lang, "Password"), "password", "password", "", "required") +
            "<button type=\"submit\" name=\"action\" value=\"sxcu\">" +
            pages::say(lang, "Download uploader file (.sxcu)") +
            "</button> <button type=\"submit\" name=\"action\" value=\"revoke\">" +
            pages::say(lang, "Revoke upload key") + "</button></form>";
    return pages::layout(lang, messages::say(lang, "Your account"), body);
}

std::string pageLanguage(const Request& req)
{
    return messages::pageLanguage(req, req.matches[1]);
}

void page(ServerContext&, const Request& req, Response& res)
{
    reply::html(res, 200, accountPage(pageLanguage(req), "", ""));
}

void submit(ServerContext& ctx, const Request& req, Response& res,
            const httplib::ContentReader& reader)
{
    const std::string lang = pageLanguage(req);
    std::multimap<std::string, std::string> form;
    // readForm gets the content reader and publicUrl. When it returns false, the handler stops and
    // the reply is whatever readForm left in res.
    if (!pages::readForm(lang, req, res, reader, ctx.config.publicUrl, form))
        return;
    const std::string email = text::trim(text::formValue(form, "email"));
    const std::string action = text::formValue(form, "action");
    // The action is checked before checkPassword, so a request with any other value is refused
    // without a password check.
    if (action != "sxcu" && action != "revoke")
        return reply::html(res, 400, pages::errorPage(lang, 400, "Unknown action."));
    int wait = 0;
    const auto user =
        websession::checkPassword(ctx, req, email, text::formValue(form, "password"), wait);
    // A nonzero wait is the number of seconds to hold off. The form comes back with status 429 and
    // a Retry-After of the same number.
    if (wait) {
        res.set_header("Retry-After", std::to_string(wait));
        return reply::html(
            res, 429, accountPage(lang, email, text::htmlEscape(messages::retryIn(lang, wait))));
    }
    // A wrong e-mail or password shows the form again with status 200 and does not say which of
    // the two was wrong.
    if (!user) {
        return reply::html(res, 200,
                           accountPage(lang, email, pages::say(lang, "Wrong e-mail or password.")));
    }
    UploadKeys keys(ctx.db);
    if (action == "revoke") {
        // revoke reports whether there was a key. Either answer is shown as an info notice, not an
        // error.
        const bool had = keys.revoke(user->id);
        return reply::html(res, 200,
                           accountPage(lang, email,
                                       pages::say(lang, had ? "The upload key was revoked: "
                                                              "uploader files made for it no "
                                                              "longer work."
                                                            : "There was no upload key."),
                                       "info"));
    }
    // Only action "sxcu" reaches this line, since it is the one other value let through above.
    myarea::sendUploaderFile(ctx, user->id, lang, res);
}

} // namespace

// Both methods share kPath. POST uses the content-reader form, so the body is read through
// readForm and not buffered before the handler runs.
void registerAccountRoutes(httplib::Server& server, ServerContext& ctx)
{
    server.Get(kPath, [&ctx](const Request& req, Response& res) { page(ctx, req, res); });
    server.Post(kPath,
                [&ctx](const Request& req, Response& res, const httplib::ContentReader& reader) {
                    submit(ctx, req, res, reader);
                });
}
