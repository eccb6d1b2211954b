// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace httplib {
class ContentReader;
struct Request;
struct Response;
} // namespace httplib

enum class BodyResult { Ok, TooLarge, Broken };

// Reads a request body of at most limit bytes into out. A longer body is
// read to its end and dropped, so that the reply reaches the client. A
// multipart body is drained and counts as Broken where it is not expected.
BodyResult readBody(const httplib::Request& req, const httplib::ContentReader& reader,
                    const httplib::Response& res, size_t limit, std::string& out);
