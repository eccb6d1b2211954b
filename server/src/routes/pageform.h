// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

namespace httplib {
struct Request;
struct Response;
class ContentReader;
} // namespace httplib

namespace pages {

// Reads a page's posted form (at most 16 KiB, from this site only: a
// browser's Origin must be publicUrl's); false with the error page (in
// lang) already answered otherwise.
bool readForm(const std::string& lang, const httplib::Request& req, httplib::Response& res,
              const httplib::ContentReader& reader, const std::string& publicUrl,
              std::multimap<std::string, std::string>& form);

} // namespace pages
