// SPDX-License-Identifier: GPL-3.0-or-later
// POST /api/upload.php: one multipart field "file", streamed to disk.
#include "http/bodyreader.h"
#include "http/httpframing.h"
#include "http/reply.h"
#include "http/requeststats.h"
#include "routes/routes.h"
#include "service/servercontext.h"
#include "store/uploadfile.h"
#include "util/json.h"
#include "util/text.h"

#include <httplib.h>

namespace {

struct UploadState {
    bool inFile = false;
    bool gotFile = false;
    bool unreadablePart = false; // a part whose Content-Disposition did not parse
    bool tooLarge = false;
    bool writeFailed = false;
    std::string filename;
    std::string contentType;
    std::unique_ptr<UploadFile> file;
};

std::string tooLargeMessage(int64_t limit)
{
    return "The file is larger than " + std::to_string(limit) + " bytes (" +
           text::formatBytes(limit) + ").";
}

void upload(ServerContext& ctx, const httplib::Request& req, httplib::Response& res,
            const httplib::ContentReader& reader)
{
    const int64_t limit = ctx.config.maxUploadBytes;
    if (!req.is_multipart_form_data() ||
        req.get_header_value("Content-Type").find("boundary=") == std::string::npos) {
        std::string ignored;
        readBody(req, reader, res, 0, ignored);
        return reply::error(res, "The upload must be multipart/form-data with a field named "
                                 "\"file\".");
    }
    // The framing check let through only plain lengths within the limit.
    uint64_t declared = 0;
    framing::parseLength(req.get_header_value("Content-Length"), declared);
    if (!ctx.files.hasSpaceFor(static_cast<int64_t>(std::min<uint64_t>(declared, INT64_MAX)))) {
        std::string ignored;
        readBody(req, reader, res, 0, ignored);
        return reply::error(res, "The server has no room for this file.");
    }

    UploadState st;
    const bool ok = reader(
        [&](const httplib::MultipartFormData& part) {
            st.inFile = false;
            if (part.name.empty())
                st.unreadablePart = true;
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

    if (st.tooLarge || res.status == 413)
        return reply::error(res, tooLargeMessage(limit));
    if (!ok)
        return reply::error(res, "The upload is not valid multipart/form-data.");
    if (!st.gotFile && st.unreadablePart)
        return reply::error(res, "The form field's Content-Disposition could not be read: the "
                                 "file name must be quoted and must not contain a line break "
                                 "(CR or LF).");
    if (!st.gotFile)
        return reply::error(res, "No file was sent: the form field must be named \"file\".");
    if (st.writeFailed)
        return reply::error(res, "The server could not store the file.");

    const auto q = text::parseQuery(req.target);
    bool attempted = false;
    const std::optional<Session> session = ctx.accounts.signedIn(q, &attempted);
    const bool authFailed = attempted && !session;
    std::string error;
    const auto stored =
        ctx.files.commit(*st.file, st.filename, st.contentType, session ? session->user.id : 0,
                         text::formValue(q, "uuid"), error);
    if (!stored)
        return reply::error(res, error);
    RequestStats::setFile(JsonObject()
                              .add("id", stored->id)
                              .add("name", stored->name)
                              .add("mime", stored->mime)
                              .add("size", std::to_string(stored->size))
                              .add("sha256", stored->sha256)
                              .str());
    reply::json(res, JsonObject()
                         .add("success", "true")
                         .add("fileurl", ctx.fileUrl(stored->id, stored->name))
                         .add("id", stored->id)
                         .add("thumbnail", ctx.thumbUrl(stored->id))
                         .add("original_filename", stored->name)
                         .add("size", std::to_string(stored->size))
                         .add("sha256", stored->sha256)
                         .add("mime", stored->mime)
                         .add("is_auth", session ? "1" : "0")
                         .add("authfail", authFailed ? "1" : "")
                         .add("message", "")
                         .str());
}

} // namespace

void registerUploadRoute(httplib::Server& server, ServerContext& ctx)
{
    server.Post(R"(/api/upload\.php)",
                [&ctx](const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& reader) { upload(ctx, req, res, reader); });
}
