// SPDX-License-Identifier: GPL-3.0-or-later
// POST /api/upload.php: one multipart field "file", streamed to disk, with
// optional sharing rules ("expires_in", "max_views", "password") as form
// fields or query values. POST /api/keyupload.php takes the same body from
// other upload programs, for the user whose upload key is in the
// X-Upload-Key header, and answers a failure with an HTTP error status too.
#include "http/bodyreader.h"
#include "http/httpframing.h"
#include "http/reply.h"
#include "http/requeststats.h"
#include "routes/pages.h"
#include "routes/routes.h"
#include "routes/websession.h"
#include "service/servercontext.h"
#include "store/uploadfile.h"
#include "store/uploadkeys.h"
#include "util/crypto.h"
#include "util/json.h"
#include "util/messages.h"
#include "util/passwordgate.h"
#include "util/text.h"

#include <httplib.h>

namespace {

using Query = std::multimap<std::string, std::string>;

struct UploadState {
    bool inFile = false;
    bool gotFile = false;
    bool unreadablePart = false; // a part whose Content-Disposition did not parse
    bool tooLarge = false;
    bool writeFailed = false;
    std::string filename;
    std::string contentType;
    std::unique_ptr<UploadFile> file;
    // The small text fields of the form that the upload reads.
    std::string field;
    std::map<std::string, std::string> fields;
};

constexpr size_t kFieldLimit = 1024;
constexpr int64_t kMaxExpirySeconds = 10LL * 366 * 86400;
constexpr int64_t kMaxViews = 1000000000;
constexpr size_t kMaxPasswordBytes = 256;

bool isRuleField(const std::string& name)
{
    return name == "expires_in" || name == "max_views" || name == "password" || name == "csrf";
}

std::string tooLargeMessage(int64_t limit)
{
    return "The file is larger than " + std::to_string(limit) + " bytes (" +
           text::formatBytes(limit) + ").";
}

// What refuses the upload before a byte of its body is read (the body is
// then drained): not multipart with a boundary, or no room for the declared
// length. Empty when the body may be read.
std::string refusalBeforeBody(ServerContext& ctx, const httplib::Request& req)
{
    if (!req.is_multipart_form_data() ||
        req.get_header_value("Content-Type").find("boundary=") == std::string::npos)
        return "The upload must be multipart/form-data with a field named \"file\".";
    // The framing check let through only plain lengths within the limit.
    uint64_t declared = 0;
    framing::parseLength(req.get_header_value("Content-Length"), declared);
    if (!ctx.files.hasSpaceFor(static_cast<int64_t>(std::min<uint64_t>(declared, INT64_MAX))))
        return "The server has no room for this file.";
    return {};
}

// Streams the multipart body: the first part named "file" goes into a
// temporary file of the store, at most `limit` bytes; other parts and the
// rest of a refused file are dropped. False when the body is not valid
// multipart.
bool receiveFile(ServerContext& ctx, const httplib::ContentReader& reader, int64_t limit,
                 UploadState& st)
{
    return reader(
        [&](const httplib::MultipartFormData& part) {
            st.inFile = false;
            st.field.clear();
            if (part.name.empty())
                st.unreadablePart = true;
            if (isRuleField(part.name) && part.filename.empty()) {
                st.field = part.name;
                st.fields[part.name].clear();
            }
            if (part.name == "file" && !st.gotFile) {
                st.gotFile = st.inFile = true;
                st.filename = part.filename;
                st.contentType = part.content_type;
                st.file = ctx.files.begin();
                st.writeFailed = !st.file;
            }
            return true;
        },
        [&](const char* data, size_t length) {
            if (!st.field.empty()) {
                std::string& value = st.fields[st.field];
                value.append(data, std::min(length, kFieldLimit + 1 - std::min(value.size(),
                                                                              kFieldLimit + 1)));
                return true;
            }
            if (!st.inFile || st.tooLarge || st.writeFailed)
                return true; // other fields and the rest of a refused file are dropped
            if (length > static_cast<uint64_t>(limit - st.file->size())) {
                st.tooLarge = true;
                st.file.reset();
                return true;
            }
            if (!st.file->write(data, length)) {
                st.writeFailed = true;
                st.file.reset();
            }
            return true;
        });
}

// Why the received body gave no file to store; empty when it did.
std::string receiveFailure(const UploadState& st, bool validMultipart, int status, int64_t limit)
{
    if (st.tooLarge || status == 413)
        return tooLargeMessage(limit);
    if (!validMultipart)
        return "The upload is not valid multipart/form-data.";
    if (!st.gotFile && st.unreadablePart)
        return "The form field's Content-Disposition could not be read: the file name must be "
               "quoted and must not contain a line break (CR or LF).";
    if (!st.gotFile)
        return "No file was sent: the form field must be named \"file\".";
    if (st.writeFailed)
        return "The server could not store the file.";
    return {};
}

// The upload's field, or else its query value.
std::string ruleValue(const Query& q, const UploadState& st, const std::string& name)
{
    const auto field = st.fields.find(name);
    return field != st.fields.end() ? field->second : text::formValue(q, name);
}

bool readLimit(const std::string& value, int64_t max, int64_t& out)
{
    if (value.empty())
        return true;
    return value.find_first_not_of("0123456789") == std::string::npos &&
           text::parseInt64(value, out) && out >= 1 && out <= max;
}

// The sharing rules the upload asked for; an error text when they are not
// valid (nothing is stored then). Every upload gets a delete link.
std::string readRules(const Query& q, const UploadState& st, ShareRules& rules,
                      std::string& deleteSecret)
{
    int64_t expiresIn = 0;
    if (!readLimit(ruleValue(q, st, "expires_in"), kMaxExpirySeconds, expiresIn))
        return "expires_in must be a whole number of seconds from 1 to " +
               std::to_string(kMaxExpirySeconds) + ".";
    if (!readLimit(ruleValue(q, st, "max_views"), kMaxViews, rules.maxViews))
        return "max_views must be a whole number from 1 to " + std::to_string(kMaxViews) + ".";
    const std::string password = ruleValue(q, st, "password");
    if (password.size() > kMaxPasswordBytes)
        return "The password is longer than " + std::to_string(kMaxPasswordBytes) + " bytes.";
    if (expiresIn > 0)
        rules.expires = text::now() + expiresIn;
    if (!password.empty()) {
        PasswordGate::Turn turn;
        if (!turn.entered())
            return "The server is busy. Try again in a moment.";
        rules.passHash = crypto::passwordHash(password);
        if (rules.passHash.empty())
            return "The server could not protect the file. Try again later.";
    }
    deleteSecret = crypto::randomHex(16);
    rules.deleteHash = crypto::sha256Hex(deleteSecret);
    return {};
}

std::string storageFull(const std::string& lang, int64_t used, int64_t quota, int64_t size)
{
    return messages::say(
        lang,
        "Your storage is full: {1} of {2} are used, and this file needs {3}. "
        "Delete some files first.",
        {text::formatBytes(used), text::formatBytes(quota), text::formatBytes(size)});
}

// Whether the user's storage quota holds the file, as far as can be told
// before it is stored (the commit checks again); the refusal otherwise.
std::string quotaRefusal(ServerContext& ctx, int64_t userId, int64_t size, const std::string& lang)
{
    const int64_t quota = userId > 0 ? ctx.accounts.quota(userId) : 0;
    if (quota <= 0)
        return {};
    int64_t files = 0, used = 0;
    ctx.files.usage(userId, files, used);
    if (used + size <= quota)
        return {};
    return storageFull(lang, used, quota, size);
}

// The stored file as the request log shows it.
std::string logEntry(const StoredFile& stored)
{
    return JsonObject()
        .add("id", stored.id)
        .add("name", stored.name)
        .add("mime", stored.mime)
        .add("size", std::to_string(stored.size))
        .add("sha256", stored.sha256)
        .str();
}

std::string successReply(const ServerContext& ctx, const StoredFile& stored, bool signedIn,
                         bool authFailed, const std::string& deleteSecret)
{
    return JsonObject()
        .add("success", "true")
        .add("fileurl", ctx.fileUrl(stored.id, stored.name))
        .add("id", stored.id)
        .add("thumbnail", ctx.thumbUrl(stored))
        .add("original_filename", stored.name)
        .add("size", std::to_string(stored.size))
        .add("sha256", stored.sha256)
        .add("mime", stored.mime)
        .add("is_auth", signedIn ? "1" : "0")
        .add("authfail", authFailed ? "1" : "")
        .add("message", "")
        .add("share_url", ctx.shareUrl(stored.id))
        .add("delete_url", ctx.deleteUrl(stored.id, deleteSecret))
        .add("expires_at", stored.expires > 0 ? std::to_string(stored.expires) : "")
        .add("max_views", stored.maxViews > 0 ? std::to_string(stored.maxViews) : "")
        .add("protected", stored.isProtected() ? "1" : "")
        .str();
}

// Who an upload is for: the user of a key, else of a token (a token that is
// not accepted stores the file anonymously).
struct Uploader {
    int64_t userId = 0;
    bool signedIn = false;
    bool authFailed = false;
    bool byKey = false;
    // The language its messages are in.
    std::string lang = "en";
    // An upload from the web area: the session's form token, which the
    // upload must carry (its "csrf" field or X-Form-Token header); refusals
    // are a page unless the area's script asked for JSON.
    std::string formToken;
    bool page = false;
};

// Refusals of key uploads carry an HTTP error status for the programs that
// look only at it.
void refuse(httplib::Response& res, const Uploader& who, const std::string& message,
            int status = 400)
{
    if (who.page)
        return reply::html(
            res, status,
            pages::layout(who.lang, messages::say(who.lang, "Error {1}", {std::to_string(status)}),
                          "<p>" + pages::say(who.lang, message) + "</p>"));
    reply::error(res, messages::say(who.lang, message));
    if (who.byKey || !who.formToken.empty())
        res.status = status;
}

void drainAndRefuse(const httplib::Request& req, httplib::Response& res,
                    const httplib::ContentReader& reader, const Uploader& who,
                    const std::string& message, int status = 400)
{
    std::string ignored;
    readBody(req, reader, res, 0, ignored);
    refuse(res, who, message, status);
}

// Moves the received file to its place, owned by the uploader, and answers.
void storeAndReply(ServerContext& ctx, const httplib::Request& req, httplib::Response& res,
                   UploadState& st, Uploader who)
{
    const auto q = text::parseQuery(req.target);
    if (!who.formToken.empty()) {
        const auto field = st.fields.find("csrf");
        const std::string given =
            field != st.fields.end() ? field->second : req.get_header_value("X-Form-Token");
        if (given.size() != who.formToken.size() ||
            !crypto::constantTimeEqual(given, who.formToken))
            return refuse(res, who, "The form has expired. Reload the page and try again.", 403);
    } else if (!who.byKey) {
        bool attempted = false;
        const std::optional<Session> session = ctx.accounts.signedIn(q, &attempted);
        who.userId = session ? session->user.id : 0;
        who.signedIn = session.has_value();
        who.authFailed = attempted && !session;
    }
    const int64_t userId = who.userId;
    ShareRules rules;
    std::string deleteSecret;
    std::string error = readRules(q, st, rules, deleteSecret);
    if (error.empty())
        error = quotaRefusal(ctx, userId, st.file->size(), who.lang);
    if (!error.empty())
        return refuse(res, who, error);
    const int64_t size = st.file->size();
    QuotaRefusal full;
    const auto stored = ctx.files.commit(*st.file, st.filename, st.contentType, userId,
                                         text::formValue(q, "uuid"), error, rules, &full);
    if (!stored && full.refused)
        return refuse(res, who, storageFull(who.lang, full.used, full.quota, size));
    if (!stored)
        return refuse(res, who, error, 500);
    RequestStats::setFile(logEntry(*stored));
    if (who.page)
        return res.set_redirect(ctx.config.publicUrl + req.matches[1].str() +
                                    (req.matches[1].length() ? "/my/" : "my/"),
                                303);
    reply::json(res, successReply(ctx, *stored, who.signedIn, who.authFailed, deleteSecret));
}

void upload(ServerContext& ctx, const httplib::Request& req, httplib::Response& res,
            const httplib::ContentReader& reader, const Uploader& who)
{
    const std::string refusal = refusalBeforeBody(ctx, req);
    if (!refusal.empty())
        return drainAndRefuse(req, res, reader, who, refusal);
    const int64_t limit = ctx.config.maxUploadBytes;
    UploadState st;
    const bool validMultipart = receiveFile(ctx, reader, limit, st);
    const std::string failure = receiveFailure(st, validMultipart, res.status, limit);
    if (!failure.empty())
        return refuse(res, who, failure, res.status == 413 || st.tooLarge ? 413 : 400);
    storeAndReply(ctx, req, res, st, who);
}

// An upload of the user whose key the X-Upload-Key header carries; without
// a valid key nothing is read or stored.
void keyUpload(ServerContext& ctx, const httplib::Request& req, httplib::Response& res,
               const httplib::ContentReader& reader)
{
    Uploader who;
    who.byKey = true;
    who.lang = messages::requestLanguage(req);
    const std::optional<int64_t> user =
        UploadKeys(ctx.db).userOf(req.get_header_value("X-Upload-Key"));
    if (!user)
        return drainAndRefuse(req, res, reader, who,
                              "The upload key is missing or no longer valid. Download a new "
                              "uploader file from your account page.",
                              401);
    who.userId = *user;
    who.signedIn = true;
    upload(ctx, req, res, reader, who);
}

} // namespace

void registerUploadRoute(httplib::Server& server, ServerContext& ctx)
{
    server.Post(R"(/api/upload\.php)",
                [&ctx](const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& reader) {
                    Uploader who;
                    who.lang = messages::requestLanguage(req);
                    upload(ctx, req, res, reader, who);
                });
    // The web area's upload: the signed-in user's, with the session's token.
    server.Post(R"((?:/([a-z]{2}))?/my/upload/?)", [&ctx](const httplib::Request& req,
                                                          httplib::Response& res,
                                                          const httplib::ContentReader& reader) {
        Uploader who;
        who.lang = messages::pageLanguage(req, req.matches[1]);
        who.page = req.get_header_value("Accept").find("application/json") == std::string::npos;
        const auto web = websession::current(ctx, req);
        if (!web)
            return drainAndRefuse(req, res, reader, who,
                                  "You are not signed in. Please log in again.", 401);
        who.userId = web->session.user.id;
        who.signedIn = true;
        who.formToken = web->csrf;
        upload(ctx, req, res, reader, who);
    });
    server.Post(R"(/api/keyupload\.php)",
                [&ctx](const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& reader) { keyUpload(ctx, req, res, reader); });
}
