// SPDX-License-Identifier: GPL-3.0-or-later
#include "routes/pages.h"

#include "util/messages.h"
#include "util/text.h"

namespace pages {

namespace {

// The one stylesheet of the site, inlined into every page's <style> by layout, so a page needs no
// separate CSS request; it covers both the plain pages and the signed-in area (main.wide, gallery
// tiles, drop zone), and .js-only elements start hidden.
const char kStyle[] =
    "body{font-family:system-ui,sans-serif;margin:0;background:#f3f4f7;color:#222}"
    "header{background:#2b3a55;color:#fff;padding:14px 24px;font-size:20px}"
    "main{max-width:640px;margin:24px auto;background:#fff;padding:24px 32px;border-radius:10px;"
    "box-shadow:0 1px 4px rgba(0,0,0,.1)}"
    "label{display:block;margin:12px 0 4px}input{width:100%;padding:8px;box-sizing:border-box}"
    "button{margin-top:16px;padding:8px 20px}.error{background:#fde8e8;padding:10px}"
    ".info{background:#e8f0fd;padding:10px}.code{font-size:32px;letter-spacing:4px;"
    "font-family:monospace;padding:12px;background:#eef;display:inline-block}"
    "footer{text-align:center;color:#888;font-size:12px;margin:16px}"
    // The signed-in area.
    "main.wide{max-width:1100px}nav{display:flex;flex-wrap:wrap;gap:4px 16px;margin-bottom:8px}"
    "nav form{display:inline}nav button{margin:0;padding:2px 10px}"
    ".gallery{list-style:none;padding:0;display:grid;gap:12px;"
    "grid-template-columns:repeat(auto-fill,minmax(180px,1fr))}"
    ".tile{border:1px solid #dde;border-radius:8px;padding:8px;overflow:hidden}"
    ".tile .thumb{display:flex;height:120px;align-items:center;justify-content:center;"
    "background:#f6f7fa;text-decoration:none}.tile img{max-width:100%;max-height:120px}"
    ".tile .panel{margin-top:8px;border-top:1px solid #dde;padding-top:8px}"
    ".icon{font:bold 18px monospace;color:#567;border:2px solid #abc;border-radius:6px;"
    "padding:18px 10px}.name{font-weight:600;overflow-wrap:anywhere;margin-top:6px}"
    ".meta{color:#666;font-size:13px}.actions{font-size:13px;display:flex;flex-wrap:wrap;"
    "gap:2px 10px;margin-top:4px}.actions button{margin:0;padding:0 6px}"
    ".bar{display:flex;flex-wrap:wrap;gap:8px;align-items:center}.bar input{width:auto;flex:1}"
    ".bar select,.bar button{margin:0;padding:7px}.pages{display:flex;gap:16px;margin:16px 0}"
    ".drop{border:2px dashed #99a;border-radius:8px;padding:12px;margin:12px 0}"
    ".drop.over{background:#e8f0fd}.drop input{width:auto}.js-only{display:none}"
    "table{border-collapse:collapse;width:100%}td,th{text-align:left;padding:4px 8px;"
    "border-bottom:1px solid #eee}td form{display:inline}td button{margin:0}"
    "@media (max-width:600px){main{margin:0;padding:12px;border-radius:0}"
    ".gallery{grid-template-columns:repeat(2,1fr)}}";

} // namespace

// Builds a complete HTML document around body, which is inserted unescaped, so callers must escape
// anything from outside themselves; the title is escaped in both <title> and <h1>.
std::string layout(const std::string& lang, const std::string& title, const std::string& body)
{
    // The language code from messages::language, not lang as given, is what goes into <html lang>
    // and picks the footer's catalogue text.
    const std::string code = messages::language(lang);
    return "<!DOCTYPE html>\n<html lang=\"" + code +
           "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width, initial-scale=1\"><title>" +
           text::htmlEscape(title) + " - Zorvane Cloud</title><style>" + kStyle +
           "</style></head><body><header>Zorvane Cloud</header><main><h1>" +
           text::htmlEscape(title) + "</h1>\n" + body + "\n</main><footer>" +
           text::htmlEscape(messages::say(code, "Self-hosted Zorvane Cloud server")) +
           "</footer></body></html>\n";
}

// Reuses layout and patches the finished string. The first "<main>" is always layout's own,
// because the stylesheet holds no "<main>" and the title is escaped before it. Its 6 characters
// are replaced with the wide class plus the menu, so the menu sits above the <h1>.
std::string areaLayout(const std::string& lang, const std::string& title, const std::string& menu,
                       const std::string& body, const std::string& scriptUrl)
{
    std::string page = layout(lang, title, body);
    page.replace(page.find("<main>"), 6, "<main class=\"wide\">" + menu);
    // The script tag goes in only when a URL is given: it replaces the 7 characters of "</head>",
    // with the URL escaped for the attribute and defer so it runs after the page is parsed.
    if (!scriptUrl.empty())
        page.replace(page.find("</head>"), 7,
                     "<script src=\"" + text::htmlEscape(scriptUrl) + "\" defer></script></head>");
    return page;
}

// The title is the catalogue text "Error {1}" with the status filled in: 404 gives "Error 404" in
// English. The message is translated with its args and escaped as a whole.
std::string errorPage(const std::string& lang, int status, const std::string& message,
                      const std::vector<std::string>& args)
{
    return layout(lang, messages::say(lang, "Error {1}", {std::to_string(status)}),
                  "<p>" + text::htmlEscape(messages::say(lang, message, args)) + "</p>");
}

// Escapes the finished text, so arguments are escaped along with the catalogue wording.
std::string say(const std::string& lang, const std::string& english,
                const std::vector<std::string>& args)
{
    return text::htmlEscape(messages::say(lang, english, args));
}

// Returns the catalogue text as it is, markup included; nothing here escapes escapedArgs.
std::string sayMarkup(const std::string& lang, const std::string& english,
                      const std::vector<std::string>& escapedArgs)
{
    return messages::say(lang, english, escapedArgs);
}

// Only label and value are escaped; name, type and extra go in raw. The name serves as both id and
// the label's for, which ties the label to its input.
std::string field(const std::string& label, const std::string& name, const std::string& type,
                  const std::string& value, const std::string& extra)
{
    return "<label for=\"" + name + "\">" + text::htmlEscape(label) + "</label><input id=\"" +
           name + "\" name=\"" + name + "\" type=\"" + type + "\" value=\"" +
           text::htmlEscape(value) + "\" " + extra + ">\n";
}

// The name is inserted raw; only the value is escaped.
std::string hidden(const std::string& name, const std::string& value)
{
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + text::htmlEscape(value) +
           "\">\n";
}

// Neither the class nor the text is escaped here; escapedText must arrive escaped.
std::string notice(const std::string& cssClass, const std::string& escapedText)
{
    return "<p class=\"" + cssClass + "\">" + escapedText + "</p>\n";
}

} // namespace pages
