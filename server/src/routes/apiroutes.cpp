// SPDX-License-Identifier: GPL-3.0-or-later
// The account, file-list and clipboard scripts under /api/.
#include "http/bodyreader.h"
#include "http/reply.h"
#include "routes/routes.h"
#include "service/servercontext.h"
#include "store/transaction.h"
#include "util/json.h"
#include "util/messages.h"
#include "util/text.h"

#include <httplib.h>

namespace {

using Query = std::multimap<std::string, std::string>;

// This is the largest clipboard body accepted; readBody reports anything bigger as TooLarge, which
// is answered with the 1 MiB message.
constexpr size_t kClipboardLimit = 1024 * 1024;
// This lifetime is passed to queueClipboard; kLogoutTtl plays the same part for logout notices
// sent to sessions ended by the token cap.
constexpr int kClipboardTtl = 600;
constexpr int kLogoutTtl = 86400;
// This is the most files one list reply holds, and the default when no usable limit is given.
constexpr int kListLimit = 1000;

const char kNotSignedIn[] = "You are not signed in. Please log in again.";

std::string param(const Query& q, const char* key)
{
    return text::formValue(q, key);
}

// A refusal in the language the request names ("lang", else the browser's).
void refuse(const httplib::Request& req, httplib::Response& res, const std::string& english)
{
    // requestLanguage picks the language, and the English string is the catalogue key for say.
    reply::error(res, messages::say(messages::requestLanguage(req), english));
}

std::optional<Session> signedIn(ServerContext& ctx, const Query& q)
{
    return ctx.accounts.signedIn(q);
}

// A token is made for the device named by uuid, os, hostname and ver. An empty token means issuing
// failed and gives an empty reply, which login and checkCode turn into a refusal. Every JSON value
// is a string, the user id included.
std::string signInReply(ServerContext& ctx, const User& user, const Query& q)
{
    std::vector<std::string> ended;
    const std::string token = ctx.accounts.issueToken(
        user.id, param(q, "uuid"), param(q, "os"), param(q, "hostname"), param(q, "ver"), &ended);
    if (token.empty())
        return std::string();
    // Sessions ended by the cap are told so on their push channel.
    for (const std::string& hash : ended)
        ctx.push.enqueue(PushHub::tokenKey(hash), JsonObject().add("logout", "1").str(), false,
                         kLogoutTtl);
    return JsonObject()
        .add("success", "true")
        .add("token", token)
        .add("user_id", std::to_string(user.id))
        .add("username", user.name)
        .str();
}

// status is set after reply::error, so the reply goes out as 429 with a Retry-After of the same
// seconds, whatever status reply::error chose.
void tooManyAttempts(const httplib::Request& req, httplib::Response& res, int seconds)
{
    reply::error(res, messages::retryIn(messages::requestLanguage(req), seconds));
    res.status = 429;
    res.set_header("Retry-After", std::to_string(seconds));
}

// Credentials come from the query string of a GET. admit runs before the password is checked, with
// knownDevice from knownInstallation(email, uuid); a nonzero result is the number of seconds to
// wait. settle follows every verifyLogin, busy or not, so each admitted attempt is recorded with
// its outcome.
void login(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const Query q = text::parseQuery(req.target);
    const std::string email = param(q, "email"), pass = param(q, "pass");
    if (email.empty() || pass.empty())
        return refuse(req, res, "Please enter your e-mail and password.");
    const std::string address = LoginThrottle::clientAddress(req);
    const bool knownDevice = ctx.accounts.knownInstallation(email, param(q, "uuid"));
    if (const int wait = ctx.logins.admit(email, address, knownDevice))
        return tooManyAttempts(req, res, wait);
    bool busy = false;
    const auto user = ctx.accounts.verifyLogin(email, pass, &busy);
    ctx.logins.settle(email, address, LoginThrottle::outcome(busy, user.has_value()));
    // busy means verifyLogin could not check the password now, so the client is told to retry in 2
    // seconds instead of being told the password is wrong.
    if (busy)
        return tooManyAttempts(req, res, 2);
    if (!user)
        return refuse(req, res, "Wrong e-mail or password.");
    const std::string body = signInReply(ctx, *user, q);
    if (body.empty())
        return refuse(req, res, "The server could not sign you in. Try again later.");
    reply::json(res, body);
}

// Codes are throttled per address only: codeRetryAfter gates the attempt, and only a failed
// redemption is counted through codeFailed.
void checkCode(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const Query q = text::parseQuery(req.target);
    const std::string address = LoginThrottle::clientAddress(req);
    if (const int wait = ctx.logins.codeRetryAfter(address))
        return tooManyAttempts(req, res, wait);
    const auto user = ctx.accounts.redeemCode(param(q, "code"));
    if (!user) {
        ctx.logins.codeFailed(address);
        return refuse(req, res, "Invalid or expired code.");
    }
    const std::string body = signInReply(ctx, *user, q);
    if (body.empty())
        return refuse(req, res, "The server could not sign you in. Try again later.");
    reply::json(res, body);
}

void userInfo(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto session = signedIn(ctx, text::parseQuery(req.target));
    if (!session)
        return refuse(req, res, kNotSignedIn);
    // A quota of 0 or less gives an empty quota text in userinfo, while storage_quota still
    // carries the raw number. bytes is sent twice, as bytes and as storage_used.
    int64_t files = 0, bytes = 0;
    ctx.files.usage(session->user.id, files, bytes);
    const int64_t quota = ctx.accounts.quota(session->user.id);
    const std::string info =
        messages::usage(messages::requestLanguage(req), files, text::formatBytes(bytes),
                        quota > 0 ? text::formatBytes(quota) : std::string());
    reply::json(res, JsonObject()
                         .add("success", "true")
                         .add("username", session->user.name)
                         .add("userinfo", info)
                         .add("photo", "")
                         .add("email", session->user.email)
                         .add("user_id", std::to_string(session->user.id))
                         .add("files", std::to_string(files))
                         .add("bytes", std::to_string(bytes))
                         .add("storage_used", std::to_string(bytes))
                         .add("storage_quota", std::to_string(quota))
                         .str());
}

void logout(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto session = signedIn(ctx, text::parseQuery(req.target));
    if (!session)
        return refuse(req, res, kNotSignedIn);
    // revokeToken gets this session's tokenId, so the sign-out applies to the token the request
    // came with.
    if (!ctx.accounts.revokeToken(session->tokenId))
        return refuse(req, res, "The server could not sign you out. Try again later.");
    reply::json(res, JsonObject().add("success", "true").str());
}

void listFiles(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const Query q = text::parseQuery(req.target);
    const auto session = signedIn(ctx, q);
    if (!session)
        return refuse(req, res, kNotSignedIn);
    int64_t limit = kListLimit;
    // A limit that parses is clamped to 1..1000: limit=0 gives 1 and limit=5000 gives 1000. A
    // limit that does not parse skips the clamp.
    if (text::parseInt64(param(q, "limit"), limit))
        limit = std::max<int64_t>(1, std::min<int64_t>(limit, kListLimit));
    Json photos = Json::array();
    // expires_at, views_left and protected are empty strings when not set. views_left never goes
    // below zero; e.g. maxViews 3 with views 5 gives "0".
    for (const StoredFile& f : ctx.files.listForUser(session->user.id, static_cast<int>(limit)))
        photos.push_back(JsonObject()
                             .add("id", f.id)
                             .add("image", ctx.thumbUrl(f))
                             .add("link", ctx.fileUrl(f.id, f.name))
                             .add("original_filename", f.name)
                             .add("size", std::to_string(f.size))
                             .add("mime", f.mime)
                             .add("sha256", f.sha256)
                             .add("created", text::isoTime(f.created))
                             .add("share_url", ctx.shareUrl(f.id))
                             .add("expires_at", f.expires > 0 ? std::to_string(f.expires) : "")
                             .add("views_left", f.maxViews > 0
                                                    ? std::to_string(std::max<int64_t>(
                                                          0, f.maxViews - f.views))
                                                    : "")
                             .add("protected", f.isProtected() ? "1" : "")
                             .value());
    reply::json(res, JsonObject().add("success", "true").add("photos", std::move(photos)).str());
}

void deleteFile(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const Query q = text::parseQuery(req.target);
    const auto session = signedIn(ctx, q);
    if (!session)
        return refuse(req, res, kNotSignedIn);
    // Someone else's file and a missing one look the same to the caller.
    if (!ctx.files.removeForUser(param(q, "file_id"), session->user.id))
        return refuse(req, res, "File not found.");
    // file_id is echoed back exactly as it was sent in the query.
    reply::json(res, JsonObject().add("success", "true").add("file_id", param(q, "file_id")).str());
}

// The app sends "clipboard=" followed by the text itself, unencoded: the
// value is everything after the first '=', '&' and '=' included.
std::string clipboardValue(const std::string& body)
{
    static const std::string key = "clipboard=";
    if (body.compare(0, key.size(), key) == 0)
        return text::percentDecode(body.substr(key.size()), false);
    return text::formValue(text::parseForm(body), "clipboard");
}

void clipboard(ServerContext& ctx, const httplib::Request& req, httplib::Response& res,
               const httplib::ContentReader& reader)
{
    std::string body;
    // The body is read before the session or action is checked, so every POST has its body
    // consumed under the 1 MiB limit, action=get included.
    const BodyResult read = readBody(req, reader, res, kClipboardLimit, body);
    if (read == BodyResult::TooLarge)
        return refuse(req, res, "The clipboard text is larger than 1 MiB.");
    if (read != BodyResult::Ok)
        return refuse(req, res, "The request body could not be read.");
    const Query q = text::parseQuery(req.target);
    const auto session = signedIn(ctx, q);
    if (!session)
        return refuse(req, res, kNotSignedIn);
    const std::string action = param(q, "action");
    // action=get over POST returns the stored text and ignores the body.
    if (action == "get")
        return reply::json(res, JsonObject()
                                    .add("success", "true")
                                    .add("clipboard", ctx.accounts.clipboard(session->user.id))
                                    .str());
    if (action != "set")
        return refuse(req, res, "Unknown action.");
    // The empty and NUL checks apply to the text after sanitizeUtf8, not to the raw value.
    const std::string value = text::sanitizeUtf8(clipboardValue(body));
    if (value.empty())
        return refuse(req, res, "The clipboard text is empty.");
    // Neither database keeps a NUL in a text as it is: refused rather than
    // stored cut short or changed.
    if (value.find('\0') != std::string::npos)
        return refuse(req, res,
                      "The clipboard text holds a NUL character, which cannot be stored.");
    // The text is stored once for the account; each other device's queued
    // command refers to it. Either all of it is stored or nothing.
    std::vector<std::string> keys;
    // tokenHashes gets this session's own tokenId, and each hash it returns becomes a push key.
    // The keys are gathered before the transaction starts.
    for (const std::string& hash : ctx.accounts.tokenHashes(session->user.id, session->tokenId))
        keys.push_back(PushHub::tokenKey(hash));
    {
        Transaction tx(ctx.db);
        // ok short-circuits: after the first failure, no further command is queued and commit is
        // never tried.
        bool ok = tx.begun() && ctx.accounts.setClipboard(session->user.id, value);
        for (const std::string& key : keys)
            ok = ok && ctx.push.queueClipboard(key, session->user.id, kClipboardTtl);
        if (!ok || !tx.commit())
            return refuse(req, res, "The server could not store the clipboard text. Try again "
                                     "later.");
    }
    // notify runs only after the transaction block has closed with a commit, so devices are woken
    // only for a stored text and its queued commands.
    ctx.push.notify(keys);
    reply::json(res, JsonObject().add("success", "true").str());
}

} // namespace

// The handlers capture ctx by reference, so ctx has to outlive the server. get wraps each plain
// handler in a lambda that holds its function pointer.
void registerApiRoutes(httplib::Server& server, ServerContext& ctx)
{
    using httplib::Request;
    using httplib::Response;
    auto get = [&](const char* pattern, void (*fn)(ServerContext&, const Request&, Response&)) {
        server.Get(pattern, [&ctx, fn](const Request& req, Response& res) { fn(ctx, req, res); });
    };
    get(R"(/api/login\.php)", login);
    get(R"(/api/check_code\.php)", checkCode);
    get(R"(/api/get_user_info\.php)", userInfo);
    get(R"(/api/user_logout\.php)", logout);
    get(R"(/api/get_last_user_files\.php)", listFiles);
    get(R"(/api/delete_user_files\.php)", deleteFile);
    // POST uses the content-reader form, so clipboard reads the body itself through readBody with
    // its limit.
    server.Post(R"(/api/clipboard\.php)",
                [&ctx](const Request& req, Response& res, const httplib::ContentReader& reader) {
                    clipboard(ctx, req, res, reader);
                });
    // GET never reads a body and only reads the clipboard: the session is checked first, then any
    // action other than get is refused.
    server.Get(R"(/api/clipboard\.php)", [&ctx](const Request& req, Response& res) {
        // Reading needs no body; the same handler serves action=get.
        const auto session = signedIn(ctx, text::parseQuery(req.target));
        if (!session)
            return refuse(req, res, kNotSignedIn);
        if (param(text::parseQuery(req.target), "action") != "get")
            return refuse(req, res, "Use POST to set the clipboard.");
        reply::json(res, JsonObject()
                             .add("success", "true")
                             .add("clipboard", ctx.accounts.clipboard(session->user.id))
                             .str());
    });
}
