// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The server-rendered HTML of the web site. Every value that came from
// outside goes through text::htmlEscape before it reaches a page.
namespace pages {

std::string layout(const std::string& lang, const std::string& title, const std::string& body);
std::string errorPage(int status, const std::string& message);
// A labelled input field.
std::string field(const std::string& label, const std::string& name, const std::string& type,
                  const std::string& value, const std::string& extra = std::string());
std::string hidden(const std::string& name, const std::string& value);
std::string notice(const std::string& cssClass, const std::string& escapedText);

} // namespace pages
