// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace httplib {
struct Response;
}

// Replies of the API scripts: HTTP 200 with a JSON object whose members are
// strings; failures carry "success": "false" and a human "error".
namespace reply {

void json(httplib::Response& res, const std::string& body);
void error(httplib::Response& res, const std::string& message);
void html(httplib::Response& res, int status, const std::string& page);
// A file to save rather than show: sent as an attachment named fileName,
// kept by no cache and never sniffed as another type.
void attachment(httplib::Response& res, const std::string& fileName, const std::string& body,
                const std::string& mime);

} // namespace reply
