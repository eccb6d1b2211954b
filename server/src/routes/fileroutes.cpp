// SPDX-License-Identifier: GPL-3.0-or-later
// The links of an uploaded file: the file itself (/f/, with its view limit,
// expiry and password), its thumbnail (/t/), its share page (/s/) and its
// delete link (/d/).
#include "http/bodyreader.h"
#include "http/reply.h"
#include "http/servefile.h"
#include "media/thumbnail.h"
#include "routes/pages.h"
#include "routes/routes.h"
#include "service/servercontext.h"
#include "util/crypto.h"
#include "util/json.h"
#include "util/messages.h"
#include "util/text.h"

#include <httplib.h>

namespace {

constexpr std::chrono::seconds kThumbnailWait(10);
constexpr size_t kFormLimit = 4096;

void notFound(httplib::Response& res)
{
    res.status = 404;
}

// A file's pages are in the language the browser asks for.
std::string lang(const httplib::Request& req)
{
    return messages::pageLanguage(req, "");
}

void gone(const httplib::Request& req, httplib::Response& res)
{
    const std::string l = lang(req);
    reply::html(res, 410,
                pages::layout(l, messages::say(l, "File no longer available"),
                              "<p>" +
                                  pages::say(l, "The link expired, its views were used up or "
                                                "the file was deleted.") +
                                  "</p>"));
}

// A file the store does not list: gone when it was there once.
void missing(ServerContext& ctx, const httplib::Request& req, const std::string& id,
             httplib::Response& res)
{
    if (ctx.files.isGone(id))
        return gone(req, res);
    notFound(res);
}

// The current file of a link: expired files leave at once.
std::optional<StoredFile> current(ServerContext& ctx, const httplib::Request& req,
                                  const std::string& id, httplib::Response& res)
{
    auto f = ctx.files.find(id);
    if (!f) {
        missing(ctx, req, id, res);
        return std::nullopt;
    }
    if (f->expiredAt(text::now())) {
        ctx.files.retire(id);
        gone(req, res);
        return std::nullopt;
    }
    return f;
}

// message: a catalogue text, shown in the page's language.
void passwordPage(const httplib::Request& req, httplib::Response& res, int status,
                  const StoredFile& f, const std::string& message,
                  const std::vector<std::string>& args = {})
{
    const std::string l = lang(req);
    std::string body = "<p>" + pages::say(l, "{1} is protected by a password.", {f.name}) +
                       "</p>\n";
    if (!message.empty())
        body += pages::notice("error", pages::say(l, message, args));
    body += "<form method=\"post\">" +
            pages::field(messages::say(l, "Password"), "password", "password", "",
                         "autofocus required") +
            "<button type=\"submit\">" + pages::say(l, "Open") + "</button></form>";
    res.set_header("Cache-Control", "no-store");
    reply::html(res, status, pages::layout(l, messages::say(l, "Password needed"), body));
}

// Serves the file as one view; a HEAD (a link previewer looking) is no
// view. A view-limited file is sent whole to every request that gets bytes,
// each a counted view: a range would hand out parts of it without one. A
// download that broke off starts again as the next view, and the reply says
// that ranges are not taken.
void serveView(ServerContext& ctx, const httplib::Request& req, httplib::Response& res,
               const StoredFile& f)
{
    const bool limited = f.maxViews > 0;
    if (limited)
        const_cast<httplib::Request&>(req).ranges.clear();
    const bool counts = limited && req.method != "HEAD";
    // Opened before the view is taken: whoever retires the file after that
    // (the last viewer, the sweep) cannot take it from a viewer counted.
    ServedFile file(ctx.files.filePath(f.id));
    if (!file.isOpen())
        return missing(ctx, req, f.id, res);
    const FileStore::View view =
        counts ? ctx.files.takeView(f.id, text::now()) : FileStore::View::Serve;
    // A view refused retires nothing: the last viewer, or the sweep, does.
    if (view == FileStore::View::Gone)
        return gone(req, res);
    if (view == FileStore::View::Missing)
        return missing(ctx, req, f.id, res);
    file.serve(res, f.mime);
    const bool inlineImage = text::isInlineImage(f.mime);
    res.set_header("Content-Disposition", text::contentDisposition(!inlineImage, f.name));
    res.set_header("Content-Security-Policy", "default-src 'none'; img-src 'self'; sandbox");
    if (limited)
        res.set_header("Accept-Ranges", "none");
    // A limited or protected file is never kept by a cache in between.
    if (f.isProtected() || f.maxViews > 0 || f.expires > 0) {
        res.set_header("Cache-Control", "private, no-store");
    } else {
        res.set_header("Cache-Control", "private, max-age=300");
        res.set_header("ETag", "\"" + f.sha256 + "\"");
    }
    // The last allowed view is sent from the open file; the file goes now.
    if (view == FileStore::View::Last)
        ctx.files.retire(f.id);
}

void uploadedFile(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto f = current(ctx, req, req.matches[1], res);
    if (!f)
        return;
    if (f->isProtected())
        return passwordPage(req, res, 401, *f, std::string());
    serveView(ctx, req, res, *f);
}

// The password form of a protected file; guesses are throttled like
// sign-ins, counted on the file and the client's address and on the address
// before the password is checked. Nothing counts the file from anywhere:
// its recipients come from addresses of their own, which strangers' wrong
// guesses must not hold back.
void unlockFile(ServerContext& ctx, const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader& reader)
{
    std::string body;
    const BodyResult read = readBody(req, reader, res, kFormLimit, body);
    const auto f = current(ctx, req, req.matches[1], res);
    if (!f)
        return;
    if (!f->isProtected())
        return serveView(ctx, req, res, *f);
    if (read != BodyResult::Ok)
        return passwordPage(req, res, 400, *f, "The form could not be read.");
    const std::string account = "file:" + f->id;
    const std::string address = LoginThrottle::clientAddress(req);
    const int wait = ctx.logins.admitPerAddress(account, address);
    if (wait > 0) {
        res.set_header("Retry-After", std::to_string(wait));
        return passwordPage(req, res, 429, *f, "Too many wrong passwords. Try again in {1}.",
                            {messages::seconds(lang(req), wait)});
    }
    const std::string password = text::formValue(text::parseForm(body), "password");
    bool busy = false;
    const bool right = ctx.files.passwordMatches(*f, password, &busy);
    ctx.logins.settle(account, address, LoginThrottle::outcome(busy, right));
    if (busy) {
        res.set_header("Retry-After", "2");
        return passwordPage(req, res, 503, *f, "The server is busy. Try again in a moment.");
    }
    if (!right)
        return passwordPage(req, res, 403, *f, "Wrong password.");
    serveView(ctx, req, res, *f);
}

void thumbnailFile(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    auto f = current(ctx, req, req.matches[1], res);
    if (!f)
        return;
    // The thumbnail of a protected or view-limited file shows it without a
    // password or a view: it opens only with its key (in the owner's list
    // and the upload's reply); to anyone else it does not exist.
    if (f->isGuarded() &&
        !crypto::constantTimeEqual(text::formValue(text::parseQuery(req.target), "key"),
                                   FileStore::thumbnailKey(*f)))
        return notFound(res);
    // A fresh upload's thumbnail may still be in the making (or be queued
    // again now): a few requests wait a little for it, the others get the
    // placeholder at once.
    if (ctx.files.ensureThumbnail(*f) && ctx.files.waitForThumbnail(f->id, kThumbnailWait))
        f = ctx.files.find(f->id);
    if (!f)
        return missing(ctx, req, req.matches[1], res);
    const bool limited = f->isProtected() || f->maxViews > 0 || f->expires > 0;
    if (f->thumbnail && serveFile(res, ctx.files.thumbPath(f->id), "image/png")) {
        res.set_header("Cache-Control", limited ? "private, no-store" : "private, max-age=300");
        return;
    }
    // A placeholder in place of a thumbnail still to come is not kept.
    const bool lasting = f->thumbnailFailed || !thumbnail::canMake(ctx.files.filePath(f->id));
    res.set_header("Cache-Control", lasting && !limited ? "private, max-age=300" : "no-store");
    res.set_content(thumbnail::placeholderPng(), "image/png");
}

std::string meta(const char* attribute, const std::string& name, const std::string& value)
{
    return std::string("<meta ") + attribute + "=\"" + name + "\" content=\"" +
           text::htmlEscape(value) + "\">\n";
}

// A page for pasting into chats: its OpenGraph and Twitter-card tags give
// the preview (title, picture or video, size); the page shows the file.
void sharePage(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto f = current(ctx, req, req.matches[1], res);
    if (!f)
        return;
    const bool picture = text::isInlineImage(f->mime);
    const bool video = f->mime.rfind("video/", 0) == 0;
    const std::string size = text::formatBytes(f->size);
    const std::string link = ctx.fileUrl(f->id, f->name);
    std::string head = meta("property", "og:title", f->name) +
                       meta("property", "og:description", f->mime + ", " + size) +
                       meta("property", "og:url", ctx.shareUrl(f->id)) +
                       meta("property", "og:site_name", "Zorvane Cloud") +
                       meta("name", "twitter:title", f->name);
    // A preview is made by fetching a link: a protected or view-limited
    // file's preview shows no content, so a chat tool uses up no view.
    const bool previewable = !f->isProtected() && f->maxViews == 0;
    if (previewable && (picture || video)) {
        head += meta("property", "og:image", ctx.thumbUrl(f->id)) +
                meta("name", "twitter:image", ctx.thumbUrl(f->id)) +
                meta("name", "twitter:card", "summary_large_image");
    } else {
        head += meta("name", "twitter:card", "summary");
    }
    if (previewable && video) {
        head += meta("property", "og:type", "video.other") +
                meta("property", "og:video", link) + meta("property", "og:video:type", f->mime);
    } else {
        head += meta("property", "og:type", "website");
    }
    const std::string l = lang(req);
    std::string body;
    if (f->isProtected())
        body = "<p>" + pages::say(l, "This file is protected by a password.") + "</p>";
    else if (picture && previewable)
        body = "<p><img src=\"" + text::htmlEscape(link) + "\" alt=\"" +
               text::htmlEscape(f->name) + "\" style=\"max-width:100%\"></p>";
    else if (video && previewable)
        body = "<p><video src=\"" + text::htmlEscape(link) +
               "\" controls style=\"max-width:100%\"></video></p>";
    body += "<p>" + text::htmlEscape(f->mime) + ", " + text::htmlEscape(size);
    if (f->expires > 0)
        body += pages::say(l, ", available until {1}", {text::isoTime(f->expires)});
    if (f->maxViews > 0)
        body += pages::say(l, ", {1} view(s) left",
                           {std::to_string(std::max<int64_t>(0, f->maxViews - f->views))});
    body += "</p><p><a href=\"" + text::htmlEscape(link) + "\">" +
            pages::say(l, "Open the file") + "</a></p>";
    std::string page = pages::layout(l, f->name, body);
    page.replace(page.find("<title>"), 0, head);
    res.set_header("Cache-Control", "no-store");
    reply::html(res, 200, page);
}

bool wantsJson(const httplib::Request& req)
{
    return req.get_header_value("Accept").find("application/json") != std::string::npos;
}

// GET asks (a link previewer must not delete anything by fetching it);
// POST deletes.
void deleteLink(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const std::string id = req.matches[1], secret = req.matches[2];
    const auto f = current(ctx, req, id, res);
    if (!f)
        return;
    if (f->deleteHash.empty() ||
        !crypto::constantTimeEqual(crypto::sha256Hex(secret), f->deleteHash))
        return notFound(res);
    res.set_header("Cache-Control", "no-store");
    const std::string l = lang(req);
    reply::html(res, 200,
                pages::layout(l, messages::say(l, "Delete {1}", {f->name}),
                              "<p>" +
                                  pages::say(l,
                                             "Delete {1} for good? Its links stop working at "
                                             "once.",
                                             {f->name}) +
                                  "</p><form method=\"post\"><button type=\"submit\">" +
                                  pages::say(l, "Delete") + "</button></form>"));
}

void deleteByLink(ServerContext& ctx, const httplib::Request& req, httplib::Response& res,
                  const httplib::ContentReader& reader)
{
    std::string ignored;
    readBody(req, reader, res, kFormLimit, ignored);
    const std::string id = req.matches[1], secret = req.matches[2];
    const bool removed = ctx.files.removeWithSecret(id, secret);
    if (wantsJson(req)) {
        if (!removed)
            return reply::error(res, ctx.files.isGone(id) ? "The file is already gone."
                                                           : "The delete link is not valid.");
        return reply::json(res, JsonObject().add("success", "true").add("file_id", id).str());
    }
    if (!removed)
        return missing(ctx, req, id, res);
    const std::string l = lang(req);
    reply::html(res, 200,
                pages::layout(l, messages::say(l, "File deleted"),
                              "<p>" + pages::say(l, "The file was deleted.") + "</p>"));
}

} // namespace

void registerFileRoutes(httplib::Server& server, ServerContext& ctx)
{
    using httplib::ContentReader;
    using httplib::Request;
    using httplib::Response;
    server.Get(R"(/f/([0-9a-f]{24})(?:/[^/]*)?)",
               [&ctx](const Request& req, Response& res) { uploadedFile(ctx, req, res); });
    server.Post(R"(/f/([0-9a-f]{24})(?:/[^/]*)?)",
                [&ctx](const Request& req, Response& res, const ContentReader& reader) {
                    unlockFile(ctx, req, res, reader);
                });
    server.Get(R"(/t/([0-9a-f]{24})\.png)",
               [&ctx](const Request& req, Response& res) { thumbnailFile(ctx, req, res); });
    server.Get(R"(/s/([0-9a-f]{24}))",
               [&ctx](const Request& req, Response& res) { sharePage(ctx, req, res); });
    server.Get(R"(/d/([0-9a-f]{24})/([0-9a-f]{32}))",
               [&ctx](const Request& req, Response& res) { deleteLink(ctx, req, res); });
    server.Post(R"(/d/([0-9a-f]{24})/([0-9a-f]{32}))",
                [&ctx](const Request& req, Response& res, const ContentReader& reader) {
                    deleteByLink(ctx, req, res, reader);
                });
}
