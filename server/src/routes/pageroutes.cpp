// SPDX-License-Identifier: GPL-3.0-or-later
// The web site: registration, the sign-in stand-in for social networks and
// its code page, release notes, downloads and the FAQ. Paths may carry a
// two-letter language prefix ("/en/faq/", "/de/faq/"), which sets the
// page's language; a path without one (the app's links for Russian) is in
// the language the browser asks for. Texts come from the catalogue in
// util/pagetexts.cpp.
#include "http/bodyreader.h"
#include "http/reply.h"
#include "routes/pageform.h"
#include "routes/pages.h"
#include "routes/routes.h"
#include "routes/websession.h"
#include "service/servercontext.h"
#include "store/accounts.h"
#include "store/updates.h"
#include "util/messages.h"
#include "util/text.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace {

using httplib::Request;
using httplib::Response;
using pages::say;
using text::htmlEscape;

// Longest redirect_uri accepted, in bytes. The value is echoed into the sign-in form's hidden
// field, so both the GET and the POST check it.
constexpr size_t kRedirectLimit = 2048;
// An optional "/xx" prefix of two lower-case letters, captured as the first group. A route built
// with it therefore has the language in matches[1] and its own groups from matches[2] on.
const char kLang[] = R"((?:/([a-z]{2}))?)";

std::string pattern(const std::string& path)
{
    // For example, "/faq/?" becomes "(?:/([a-z]{2}))?/faq/?", which matches both "/faq/" and
    // "/de/faq/".
    return kLang + path;
}

std::string siteUrl(const ServerContext& ctx, const std::string& lang, const std::string& path)
{
    // Keeps the page's language in links: lang "de" with path "faq/" gives publicUrl followed by
    // "de/faq/", and an empty lang gives publicUrl followed by "faq/".
    return ctx.config.publicUrl + (lang.empty() ? "" : lang + "/") + path;
}

// The language of a page whose path has the optional prefix.
std::string pageLanguage(const Request& req)
{
    // The plain "/" route has no capture group, so matches holds only the whole match there. An
    // empty prefix lets messages::pageLanguage fall back to the browser.
    return messages::pageLanguage(req, req.matches.size() > 1 ? req.matches[1].str() : "");
}

void index(ServerContext& ctx, const Request& req, Response& res)
{
    const std::string lang = pageLanguage(req);
    // Each link goes through siteUrl, so following it keeps the language the index was shown in.
    auto link = [&](const char* path, const char* text) {
        return "<li><a href=\"" + htmlEscape(siteUrl(ctx, lang, path)) + "\">" + say(lang, text) +
               "</a></li>";
    };
    reply::html(
        res, 200,
        pages::layout(lang, messages::say(lang, "Welcome"),
                      "<p>" +
                          say(lang, "This is a self-hosted Zorvane Cloud server. Point "
                                    "the Zorvane app at it to upload screenshots and "
                                    "files, sign in and keep your clipboard in step "
                                    "across your computers.") +
                          "</p><ul>" + link("users/register/", "Create an account") +
                          link("my/", "My uploads") +
                          link("users/account/", "Your account: uploader file for other programs") +
                          link("faq/", "Questions and answers") + link("download/", "Download") +
                          "</ul>"));
}

// The registration form, shown again after a failed submit with the typed e-mail and name kept;
// the password fields always start empty. error is a catalogue text and is translated here, unlike
// brokerForm's.
std::string registerForm(const std::string& lang, const std::string& error,
                         const std::string& email, const std::string& name)
{
    std::string body;
    if (!error.empty())
        body += pages::notice("error", say(lang, error));
    const auto label = [&](const char* text) { return messages::say(lang, text); };
    body += "<form method=\"post\">" +
            pages::field(label("E-mail"), "email", "email", email, "required") +
            pages::field(label("Name (optional)"), "name", "text", name) +
            pages::field(label("Password (at least 6 characters)"), "password", "password", "",
                         "required minlength=\"6\"") +
            pages::field(label("Password again"), "password2", "password", "", "required") +
            "<button type=\"submit\">" + say(lang, "Register") + "</button></form>";
    return pages::layout(lang, label("Register"), body);
}

// An administrator may close registration (the web area's server page).
bool registrationClosed(ServerContext& ctx, const std::string& lang, Response& res)
{
    // Checked on the POST as well as the GET, so a form loaded before registration was closed is
    // still refused.
    if (ctx.accounts.registrationOpen())
        return false;
    reply::html(
        res, 403,
        pages::layout(lang, messages::say(lang, "Register"),
                      pages::notice("info", say(lang, "Registration is closed on this server."))));
    return true;
}

void registerPage(ServerContext& ctx, const Request& req, Response& res)
{
    if (!registrationClosed(ctx, pageLanguage(req), res))
        reply::html(res, 200, registerForm(pageLanguage(req), "", "", ""));
}

void registerSubmit(ServerContext& ctx, const Request& req, Response& res,
                    const httplib::ContentReader& reader)
{
    const std::string lang = pageLanguage(req);
    std::multimap<std::string, std::string> form;
    // readForm runs first and has already answered when it fails. The closed check runs only once
    // the body has been read and its origin accepted.
    if (!pages::readForm(lang, req, res, reader, ctx.config.publicUrl, form) ||
        registrationClosed(ctx, lang, res))
        return;
    // Only the e-mail is trimmed; name and password are kept exactly as typed.
    const std::string email = text::trim(text::formValue(form, "email"));
    const std::string name = text::formValue(form, "name");
    const std::string password = text::formValue(form, "password");
    // The browser's minlength is only a hint. Apart from this match, whatever addUser refuses
    // comes back in error and is shown on the form with the typed values.
    if (password != text::formValue(form, "password2"))
        return reply::html(res, 200, registerForm(lang, "The two passwords differ.", email, name));
    std::string error;
    if (!ctx.accounts.addUser(email, password, name, error))
        return reply::html(res, 200, registerForm(lang, error, email, name));
    reply::html(
        res, 200,
        pages::layout(lang, messages::say(lang, "Welcome aboard"),
                      pages::notice("info", say(lang, "Your account {1} is ready.", {email})) +
                          "<p>" +
                          say(lang, "Open Zorvane, go to Settings, Account, press Login and "
                                    "sign in with this e-mail address and password.") +
                          "</p>"));
}

// The sign-in page's language: the app's "lang" value, else the browser's.
std::string pageLanguage(const std::string& lang, const Request& req)
{
    // Used by the sign-in pages. An empty lang leaves the choice to the browser's languages, and
    // any other value goes through messages::language.
    return lang.empty() ? messages::pageLanguage(req, "") : messages::language(lang);
}

// error is already in the page's language.
std::string brokerForm(const Request& req, const std::string& network, const std::string& lang,
                       const std::string& redirect, const std::string& email,
                       const std::string& error)
{
    // The page speaks the app's "lang" where it came with one; the hidden
    // field carries that value on unchanged.
    const std::string shown = pageLanguage(lang, req);
    // When no network name was sent, a generic translated phrase fills the sentence.
    std::string body = pages::notice(
        "info", say(shown,
                    "This self-hosted server cannot reach {1}: no social network is reachable "
                    "from here. Sign in with your account on this server instead; the next page "
                    "shows a code to type into Zorvane.",
                    {network.empty() ? messages::say(shown, "the social network") : network}));
    // error is escaped here but not passed to say, since callers hand it over already translated.
    if (!error.empty())
        body += pages::notice("error", htmlEscape(error));
    // An empty action posts back to the current URL, query included. The hidden fields still carry
    // name, lang and redirect_uri, so brokerSubmit reads them from the body. lang travels as
    // received, not as the language shown.
    body += "<form method=\"post\" action=\"\">" + pages::hidden("name", network) +
            pages::hidden("lang", lang) + pages::hidden("redirect_uri", redirect) +
            pages::field(messages::say(shown, "E-mail"), "email", "email", email, "required") +
            pages::field(messages::say(shown, "Password"), "password", "password", "", "required") +
            "<button type=\"submit\">" + say(shown, "Sign in") + "</button></form>";
    return pages::layout(shown, messages::say(shown, "Sign in"), body);
}

// Declared ahead because brokerPage uses it before its definition below.
bool redirectTooLong(const std::string& lang, const std::string& redirect, Response& res);

void brokerPage(ServerContext&, const Request& req, Response& res)
{
    // All three values are read from the query string; none is checked here beyond the return
    // address's length.
    const auto q = text::parseQuery(req.target);
    const std::string lang = text::formValue(q, "lang");
    if (redirectTooLong(pageLanguage(lang, req), text::formValue(q, "redirect_uri"), res))
        return;
    reply::html(res, 200,
                brokerForm(req, text::formValue(q, "name"), lang,
                           text::formValue(q, "redirect_uri"), "", ""));
}

// The path of a return address, decoded, without "scheme://host".
std::string returnPath(const std::string& redirect)
{
    // The address is percent-decoded and its slashes collapsed before the scheme is looked for, so
    // an encoded scheme and host are stripped as well.
    std::string path = text::collapseSlashes(text::percentDecode(redirect, false));
    const size_t colon = path.find(':');
    // The scheme test needs a letter, then letters, digits, '+', '.' or '-' up to a colon that a
    // slash follows. A path like "/ru/my/" has no such prefix and is kept whole.
    if (colon != std::string::npos && colon > 0 &&
        std::isalpha(static_cast<unsigned char>(path[0])) &&
        std::all_of(
            path.begin(), path.begin() + colon,
            [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '.' || c == '-'; }) &&
        path.compare(colon + 1, 1, "/") == 0) {
        // For "https:/host/ru/my/", the colon is at 5, the search starts at 7 and finds the slash
        // at 11, leaving "/ru/my/". An address with no slash after its host gives an empty path.
        const size_t host = path.find('/', colon + 2);
        path = host == std::string::npos ? std::string() : path.substr(host);
    }
    return path;
}

// The language segment of a return address that ends its path in tail
// ("/ru/users/ulogin/1/"): found is set, and the segment is returned (empty
// without one when bare is allowed). Only our own paths are redirected to.
std::string returnLanguage(const std::string& redirect, const std::string& tail, bool bare,
                           bool* found = nullptr)
{
    const std::string path = returnPath(redirect);
    std::string folded = path;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Lower-casing makes the two-letter and tail tests case-blind. The letters are not checked
    // against any list of languages here.
    const bool twoLetters = folded.size() >= 3 && folded[0] == '/' &&
                            std::islower(static_cast<unsigned char>(folded[1])) &&
                            std::islower(static_cast<unsigned char>(folded[2]));
    // The tail is compared only as a prefix of the rest: "/ru/users/ulogin/1/" with tail
    // "/users/ulogin/" gives "ru".
    if (twoLetters && folded.compare(3, tail.size(), tail) == 0) {
        if (found)
            *found = true;
        // The segment is cut from the unfolded path, so it keeps the case it arrived in.
        return path.substr(1, 2);
    }
    // Without a language segment, found is true only when bare is allowed and the path itself
    // starts with tail, as "/my/" does with bare set.
    if (found)
        *found = bare && folded.compare(0, tail.size(), tail) == 0;
    return std::string();
}

// The return address is echoed into the sign-in form: one of a sane length.
bool redirectTooLong(const std::string& lang, const std::string& redirect, Response& res)
{
    if (redirect.size() <= kRedirectLimit)
        return false;
    // The limit is put into the message, so the page says how long an address may be.
    reply::html(res, 400,
                pages::errorPage(lang, 400,
                                 "The return address (redirect_uri) is longer than {1} bytes.",
                                 {std::to_string(kRedirectLimit)}));
    return true;
}

void brokerSubmit(ServerContext& ctx, const Request& req, Response& res,
                  const httplib::ContentReader& reader)
{
    std::multimap<std::string, std::string> form;
    // The body's own lang is not known before the body is read, so read failures are answered in
    // the browser's language.
    if (!pages::readForm(messages::pageLanguage(req, ""), req, res, reader, ctx.config.publicUrl,
                         form))
        return;
    const std::string network = text::formValue(form, "name");
    const std::string lang = text::formValue(form, "lang");
    const std::string shown = pageLanguage(lang, req);
    const std::string redirect = text::formValue(form, "redirect_uri");
    // Checked again on the POST because the hidden field holds whatever the browser sends back.
    if (redirectTooLong(shown, redirect, res))
        return;
    const std::string email = text::trim(text::formValue(form, "email"));
    int wait = 0;
    // wait is tested before user, so a nonzero wait answers 429 even when a user was found.
    const auto user =
        websession::checkPassword(ctx, req, email, text::formValue(form, "password"), wait);
    if (wait) {
        // Retry-After carries the same number of seconds that is passed to the form's message.
        res.set_header("Retry-After", std::to_string(wait));
        return reply::html(
            res, 429,
            brokerForm(req, network, lang, redirect, email, messages::retryIn(shown, wait)));
    }
    if (!user) {
        return reply::html(res, 200,
                           brokerForm(req, network, lang, redirect, email,
                                      messages::say(shown, "Wrong e-mail or password.")));
    }
    // A one-time code for this user; an empty string means none could be issued.
    const std::string code = ctx.accounts.issueCode(user->id);
    if (code.empty())
        return reply::html(res, 500,
                           pages::errorPage(shown, 500, "No code could be made. Try again."));
    // no-store keeps the redirect, whose URL holds the code, out of caches.
    res.set_header("Cache-Control", "no-store");
    // A sign-in that started in the web area goes back there with its code.
    bool area = false;
    // Only the language is taken from redirect, never its host. "/de/my/" sends the browser to
    // publicUrl plus "de/my/?code=...", and a bare "/my/" to "my/?code=...".
    const std::string areaLang = returnLanguage(redirect, "/my/", true, &area);
    if (area)
        return res.set_redirect(siteUrl(ctx, areaLang, "my/?code=" + code), 303);
    // Any other return address leads to this server's own code page, keeping the language segment
    // of a "/xx/users/ulogin/" address. A 303 makes the browser follow with a GET.
    res.set_redirect(siteUrl(ctx, returnLanguage(redirect, "/users/ulogin/", false),
                             "users/ulogin/1/?code=" + code),
                     303);
}

void returnPage(ServerContext&, const Request& req, Response& res)
{
    const std::string lang = pageLanguage(req);
    const std::string code = text::formValue(text::parseQuery(req.target), "code");
    // Only the code's shape is checked: eight letters or digits. It is not looked up here, only
    // shown, formatted by Accounts::formatCode.
    const bool valid =
        code.size() == 8 &&
        std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c); });
    if (!valid)
        return reply::html(res, 200,
                           pages::layout(lang, messages::say(lang, "No code"),
                                         "<p>" +
                                             say(lang, "There is no sign-in code here. Start the "
                                                       "sign-in from Zorvane's login window.") +
                                             "</p>"));
    // kCodeLifetime is divided down to whole minutes for the message.
    reply::html(
        res, 200,
        pages::layout(
            lang, messages::say(lang, "Your confirmation code"),
            "<p>" + say(lang, "Type this code into Zorvane to finish signing in:") +
                "</p><p class=\"code\">" + htmlEscape(Accounts::formatCode(code)) + "</p><p>" +
                say(lang,
                    "The code works once and for {1}. This self-hosted server signed you in "
                    "with your account on this server; no social network was contacted.",
                    {messages::minutes(lang, Accounts::kCodeLifetime / 60)}) +
                "</p>"));
}

void whatsNew(ServerContext& ctx, const Request& req, Response& res)
{
    // matches[2] is the version's digit group, since the language prefix is group 1. The route
    // allows at most 18 digits, which cannot overflow int64_t.
    const std::string lang = pageLanguage(req), version = req.matches[2];
    int64_t number = 0;
    std::optional<updates::Release> release;
    if (text::parseInt64(version, number))
        release = updates::findVersion(ctx.db, number);
    std::string body;
    // Notes are escaped into a pre block. A release without notes shows its publish date, and an
    // unknown version still answers 200 with a plain message.
    if (release && !release->notes.empty())
        body = "<pre>" + htmlEscape(release->notes) + "</pre>";
    else if (release)
        body = "<p>" +
               say(lang, "Version {1} was published on {2}.",
                   {version, text::isoTime(release->published)}) +
               "</p>";
    else
        body = "<p>" + say(lang, "No release notes were published for this version.") + "</p>";
    reply::html(
        res, 200,
        pages::layout(lang, messages::say(lang, "What's new in Zorvane {1}", {version}), body));
}

void download(ServerContext& ctx, const Request& req, Response& res)
{
    const std::string lang = pageLanguage(req);
    std::string body;
    // This is a plain substring search, so "fail_update" anywhere in the path or query adds the
    // notice.
    if (req.target.find("fail_update") != std::string::npos)
        body +=
            pages::notice("error", say(lang, "The automatic update did not complete. Download the "
                                             "latest version below and install it by hand."));
    const auto releases = updates::latestPerOs(ctx.db);
    // The list is opened only when there is a release and closed below on the same test, so an
    // empty result leaves no empty list.
    if (releases.empty())
        body += "<p>" + say(lang, "No version has been published on this server yet.") + "</p>";
    else
        body += "<ul>";
    // Each link points at updates/<os>/update.zip under publicUrl, one for each release that
    // latestPerOs returns.
    for (const auto& r : releases)
        body += "<li><a href=\"" +
                htmlEscape(ctx.config.publicUrl + "updates/" + r.os + "/update.zip") + "\">" +
                say(lang, "{1}, version {2}", {r.os, std::to_string(r.version)}) + "</a> (" +
                text::formatBytes(r.size) + ", SHA-256 <code>" + htmlEscape(r.sha256) +
                "</code>)</li>";
    if (!releases.empty())
        body += "</ul>";
    reply::html(res, 200, pages::layout(lang, messages::say(lang, "Download Zorvane"), body));
}

void faq(ServerContext& ctx, const Request& req, Response& res)
{
    const std::string lang = pageLanguage(req);
    // The anchors stay as they are: the app links to "faq/#watch_clipboard".
    auto entry = [&](const char* anchor, const char* question, const std::string& answer) {
        return std::string("<h2 id=\"") + anchor + "\">" + say(lang, question) + "</h2><p>" +
               answer + "</p>";
    };
    // sayMarkup keeps the link in the text; only the escaped URL is put in for {1}.
    const std::string body =
        entry("upload", "Where do my uploads go?",
              say(lang, "To this server. Each upload gets a public link, which Zorvane copies "
                        "to the clipboard. Files of up to 100 MiB are accepted.")) +
        entry("account", "Do I need an account?",
              pages::sayMarkup(lang,
                               "No, but with one you can list and delete your uploads and keep "
                               "your clipboard in step. <a href=\"{1}\">Register here</a>.",
                               {htmlEscape(siteUrl(ctx, lang, "users/register/"))})) +
        entry("watch_clipboard", "What does \"Watch clipboard\" do?",
              say(lang, "While you are signed in and the option is on, every text you copy is "
                        "sent to this server and put on the clipboard of your other signed-in "
                        "computers. Text that arrives this way is not sent back. The option "
                        "works only for registered users, and nothing is sent while the "
                        "Settings window is open.")) +
        entry("social", "Why does social sign-in ask for my e-mail and password?",
              say(lang, "A self-hosted server cannot reach social networks, so it signs you in "
                        "with your account on this server and shows a one-time code for "
                        "Zorvane."));
    reply::html(res, 200, pages::layout(lang, messages::say(lang, "Questions and answers"), body));
}

} // namespace

// The adapters capture ctx by reference, so ctx must outlive the server. Each handler is a plain
// function pointer called with ctx first.
void registerPageRoutes(httplib::Server& server, ServerContext& ctx)
{
    auto get = [&](const std::string& re, void (*fn)(ServerContext&, const Request&, Response&)) {
        server.Get(re, [&ctx, fn](const Request& req, Response& res) { fn(ctx, req, res); });
    };
    using PostFn =
        void (*)(ServerContext&, const Request&, Response&, const httplib::ContentReader&);
    auto post = [&](const std::string& re, PostFn fn) {
        server.Post(
            re, [&ctx, fn](const Request& req, Response& res,
                           const httplib::ContentReader& reader) { fn(ctx, req, res, reader); });
    };
    get("/", index);
    get(pattern("/?"), index);
    get(pattern("/users/register/?"), registerPage);
    post(pattern("/users/register/?"), registerSubmit);
    get("/auth\\.php", brokerPage);
    post("/auth\\.php", brokerSubmit);
    get(pattern("/users/ulogin/[0-9]+/?"), returnPage);
    get(pattern(R"(/update/([0-9]{1,18})/?)"), whatsNew);
    get(pattern("/download/?"), download);
    get(pattern("/faq/?"), faq);
}
