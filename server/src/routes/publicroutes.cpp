// SPDX-License-Identifier: GPL-3.0-or-later
// Public links of uploaded files and thumbnails, the update files and the
// analytics collector.
#include "http/bodyreader.h"
#include "http/requeststats.h"
#include "media/thumbnail.h"
#include "routes/routes.h"
#include "service/servercontext.h"
#include "store/updates.h"
#include "util/text.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr size_t kHitLimit = 64 * 1024;
constexpr std::chrono::seconds kThumbnailWait(10);

// Streams a file from disk; false when it cannot be opened.
bool serveFile(httplib::Response& res, const std::string& path, const std::string& mime)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    auto handle = std::make_shared<int>(fd);
    res.set_content_provider(
        static_cast<size_t>(st.st_size), mime,
        [handle](size_t offset, size_t length, httplib::DataSink& sink) {
            char buf[64 * 1024];
            const size_t want = std::min(length, sizeof buf);
            const ssize_t n = ::pread(*handle, buf, want, static_cast<off_t>(offset));
            if (n <= 0)
                return false;
            return sink.write(buf, static_cast<size_t>(n));
        },
        [handle](bool) { ::close(*handle); });
    return true;
}

void notFound(httplib::Response& res)
{
    res.status = 404;
}

void uploadedFile(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const auto f = ctx.files.find(req.matches[1]);
    if (!f || !serveFile(res, ctx.files.filePath(f->id), f->mime))
        return notFound(res);
    const bool inlineImage = text::isInlineImage(f->mime);
    res.set_header("Content-Disposition", text::contentDisposition(!inlineImage, f->name));
    res.set_header("Content-Security-Policy", "default-src 'none'; img-src 'self'; sandbox");
    res.set_header("Cache-Control", "private, max-age=300");
    res.set_header("ETag", "\"" + f->sha256 + "\"");
}

void thumbnailFile(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    auto f = ctx.files.find(req.matches[1]);
    if (!f)
        return notFound(res);
    // A fresh upload's thumbnail may still be in the making (or be queued
    // again now): a few requests wait a little for it, the others get the
    // placeholder at once.
    if (ctx.files.ensureThumbnail(*f) && ctx.files.waitForThumbnail(f->id, kThumbnailWait))
        f = ctx.files.find(f->id);
    if (!f)
        return notFound(res);
    if (f->thumbnail && serveFile(res, ctx.files.thumbPath(f->id), "image/png")) {
        res.set_header("Cache-Control", "private, max-age=300");
        return;
    }
    // A placeholder in place of a thumbnail still to come is not kept.
    const bool lasting =
        f->thumbnailFailed || thumbnail::detectImage(ctx.files.filePath(f->id)).empty();
    res.set_header("Cache-Control", lasting ? "private, max-age=300" : "no-store");
    res.set_content(thumbnail::placeholderPng(), "image/png");
}

void updateFile(ServerContext& ctx, const httplib::Request& req, httplib::Response& res)
{
    const std::string os = req.matches[1], name = req.matches[2];
    if (!updates::validOs(os))
        return notFound(res);
    const bool manifest = name == "update.json";
    const std::string path = ctx.config.dataDir + "/updates/" + os + "/" + name;
    if (!serveFile(res, path, manifest ? "application/json" : "application/zip"))
        return notFound(res);
    res.set_header("Cache-Control", "no-cache");
    if (!manifest)
        res.set_header("Content-Disposition", "attachment; filename=\"update.zip\"");
}

void replyPixel(httplib::Response& res)
{
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                              "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                              "\x00\x02\x02\x44\x01\x00;";
    res.status = 200;
    res.set_header("Cache-Control", "no-store");
    res.set_content(std::string(gif, sizeof gif - 1), "image/gif");
}

} // namespace

void registerPublicRoutes(httplib::Server& server, ServerContext& ctx)
{
    using httplib::Request;
    using httplib::Response;
    server.Get(R"(/f/([0-9a-f]{24})(?:/[^/]*)?)",
               [&ctx](const Request& req, Response& res) { uploadedFile(ctx, req, res); });
    server.Get(R"(/t/([0-9a-f]{24})\.png)",
               [&ctx](const Request& req, Response& res) { thumbnailFile(ctx, req, res); });
    server.Get(R"(/updates/([^/]+)/(update\.json|update\.zip))",
               [&ctx](const Request& req, Response& res) { updateFile(ctx, req, res); });
    server.Post(R"(/collect/?)",
                [&ctx](const Request& req, Response& res, const httplib::ContentReader& reader) {
                    std::string body;
                    const BodyResult read = readBody(req, reader, res, kHitLimit, body);
                    if (read == BodyResult::TooLarge) {
                        res.status = 413;
                        return;
                    }
                    if (read != BodyResult::Ok) {
                        res.status = 400;
                        return;
                    }
                    // The body runs to its first NUL byte, as the app sends it.
                    body = body.substr(0, body.find('\0'));
                    ctx.analytics.record(req.remote_addr, body);
                    replyPixel(res);
                });
    server.Get(R"(/collect/?)", [&ctx](const Request& req, Response& res) {
        const size_t q = req.target.find('?');
        if (q != std::string::npos && req.target.size() - q - 1 <= kHitLimit)
            ctx.analytics.record(req.remote_addr, req.target.substr(q + 1));
        replyPixel(res);
    });
}
