// SPDX-License-Identifier: GPL-3.0-or-later
#include "http/bodyreader.h"

#include "http/requeststats.h"

#include <httplib.h>

namespace {
// Past this a body is not even drained (bodies without a length only; the
// server's payload limit stops longer declared ones before they are read).
constexpr size_t kDrainLimit = size_t(200) * 1024 * 1024;
} // namespace

BodyResult readBody(const httplib::Request& req, const httplib::ContentReader& reader,
                    const httplib::Response& res, size_t limit, std::string& out)
{
    size_t total = 0;
    bool tooLarge = false;
    out.clear();
    if (req.is_multipart_form_data()) {
        reader([](const httplib::MultipartFormData&) { return true; },
               [&](const char*, size_t length) {
                   total += length;
                   RequestStats::addBodyBytes(length);
                   return total <= kDrainLimit;
               });
        return res.status == 413 ? BodyResult::TooLarge : BodyResult::Broken;
    }
    const bool ok = reader([&](const char* data, size_t length) {
        total += length;
        RequestStats::addBodyBytes(length);
        if (tooLarge || out.size() + length > limit) {
            tooLarge = true;
            out.clear();
            return total <= kDrainLimit;
        }
        out.append(data, length);
        return true;
    });
    // The server's own payload limit answers 413 without reading anything.
    if (tooLarge || res.status == 413)
        return BodyResult::TooLarge;
    return ok ? BodyResult::Ok : BodyResult::Broken;
}
