// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The server-rendered HTML of the web site. Every value that came from
// outside goes through text::htmlEscape before it reaches a page. Pages are
// in English, Russian or German: their texts come from the server's
// message catalogue (util/messages.h) in the page's language.
namespace pages {

// title is plain text in the page's language; lang sets <html lang>.
std::string layout(const std::string& lang, const std::string& title, const std::string& body);
// A page of the signed-in area: wider, with its menu (markup) above the
// title and the area's script, when scriptUrl is given.
std::string areaLayout(const std::string& lang, const std::string& title, const std::string& menu,
                       const std::string& body, const std::string& scriptUrl);
// An error page with an English catalogue text, shown in lang.
std::string errorPage(const std::string& lang, int status, const std::string& message,
                      const std::vector<std::string>& args = {});
// A catalogue text in lang, escaped for HTML (arguments too).
std::string say(const std::string& lang, const std::string& english,
                const std::vector<std::string>& args = {});
// A catalogue text that holds its own markup; the arguments must be escaped
// already.
std::string sayMarkup(const std::string& lang, const std::string& english,
                      const std::vector<std::string>& escapedArgs);
// A labelled input field.
std::string field(const std::string& label, const std::string& name, const std::string& type,
                  const std::string& value, const std::string& extra = std::string());
std::string hidden(const std::string& name, const std::string& value);
std::string notice(const std::string& cssClass, const std::string& escapedText);

} // namespace pages
