// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace httplib {
struct Response;
}

// Streams a regular file from disk as the response body; false when it
// cannot be opened. The file is open once this returns: it may be removed
// and is still sent whole.
bool serveFile(httplib::Response& res, const std::string& path, const std::string& mime);
