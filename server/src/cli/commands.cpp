// SPDX-License-Identifier: GPL-3.0-or-later
// The operator's commands that work on a data directory (the server may be
// running at the same time).
#include "cli/commands.h"

#include "cli/arguments.h"
#include "service/pushhub.h"
#include "store/accounts.h"
#include "store/analytics.h"
#include "store/database.h"
#include "store/filestore.h"
#include "store/schema.h"
#include "store/updates.h"
#include "util/crypto.h"
#include "util/json.h"
#include "util/pushchannels.h"
#include "util/text.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace commands {

namespace {

// One hour, in seconds, for a queued push when --ttl is not given.
constexpr int kDefaultPushTtl = 3600;

// The option set is taken by value so that --data and --database can be added. Every command
// accepts both on top of its own options.
bool parse(Arguments& a, const std::vector<std::string>& words, std::set<std::string> values,
           const std::set<std::string>& flags, std::string& error)
{
    values.insert("--data");
    values.insert("--database");
    return a.parse(words, values, flags, error);
}

std::string dataDir(const Arguments& a)
{
    // The result is empty when neither --data nor the environment yields a directory. openData and
    // keygen turn that into an error.
    return a.value("--data", defaultDataDir());
}

// The PostgreSQL database of --database, else of ZORVANE_CLOUD_DATABASE;
// empty: the data directory's SQLite file.
std::string databaseOf(const Arguments& a)
{
    const char* env = std::getenv("ZORVANE_CLOUD_DATABASE");
    // --database wins over the environment variable. With neither, the empty string selects SQLite
    // in the data directory.
    return a.value("--database", env ? env : "");
}

bool openData(const std::string& dir, const std::string& database, Database& db,
              std::string& error)
{
    if (dir.empty()) {
        error = "no data directory: set --data, XDG_DATA_HOME or HOME";
        return false;
    }
    std::error_code ec;
    // create_directories also succeeds when the directory already exists.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = dir + ": " + ec.message();
        return false;
    }
    ::chmod(dir.c_str(), 0700);
    // libsodium is initialised on every open, before the store is opened.
    if (!crypto::init()) {
        error = "libsodium could not be initialised";
        return false;
    }
    return openStore(db, database, dir, error);
}

int userAdd(const Arguments& a, Database& db)
{
    // The first positional word is "add" itself, so three words mean "add EMAIL PASSWORD".
    if (a.positional().size() != 3)
        return bad("usage: zorvane-cloud user add EMAIL PASSWORD [--name NAME]");
    Accounts accounts(db);
    std::string error;
    const int64_t id =
        accounts.addUser(a.positional()[1], a.positional()[2], a.value("--name"), error);
    // addUser reports failure as id 0 with error filled in.
    if (!id)
        return fail(error);
    std::printf("added user %lld: %s\n", static_cast<long long>(id), a.positional()[1].c_str());
    return 0;
}

int userList(const Arguments& a, Database& db)
{
    if (a.positional().size() != 1)
        return bad("usage: zorvane-cloud user list");
    Accounts accounts(db);
    const auto users = accounts.list();
    if (users.empty()) {
        std::printf("no users\n");
        return 0;
    }
    std::printf("%-6s %-32s %-20s %7s %6s %10s  %s\n", "id", "email", "name", "devices", "files",
                "bytes", "registered");
    for (const auto& u : users)
        std::printf("%-6lld %-32s %-20s %7lld %6lld %10lld  %s\n",
                    static_cast<long long>(u.user.id), u.user.email.c_str(), u.user.name.c_str(),
                    static_cast<long long>(u.devices), static_cast<long long>(u.files),
                    static_cast<long long>(u.bytes), text::isoTime(u.user.created).c_str());
    return 0;
}

int userRemove(const Arguments& a, Database& db, const std::string& dir)
{
    if (a.positional().size() != 2)
        return bad("usage: zorvane-cloud user remove EMAIL");
    Accounts accounts(db);
    const auto user = accounts.findByEmail(a.positional()[1]);
    if (!user)
        return fail("no user " + a.positional()[1]);
    // Signed-in devices hear about it on their next poll.
    PushHub hub(db);
    const std::string logout = JsonObject().add("logout", "1").str();
    // Each signed-in token gets its own non-broadcast logout message, kept for 86400 s (one day).
    // The messages are queued before the account is deleted, while its token hashes can still be
    // listed.
    for (const auto& hash : accounts.tokenHashes(user->id))
        hub.enqueue(PushHub::tokenKey(hash), logout, false, 86400);
    FileStore files(db, dir);
    // The user's files go first, and their count is printed. Then the account row is removed.
    const int removed = files.removeAllForUser(user->id);
    if (!accounts.removeUser(user->id))
        return fail("could not remove " + user->email);
    std::printf("removed user %s and %d file(s)\n", user->email.c_str(), removed);
    return 0;
}

// "user admin EMAIL [off]": the user manages the server in the web area.
int userAdmin(const Arguments& a, Database& db)
{
    const size_t n = a.positional().size();
    // n counts the "admin" word too. Two words grant admin rights, and three with "off" withdraw
    // them; any other third word is a usage error.
    if ((n != 2 && n != 3) || (n == 3 && a.positional()[2] != "off"))
        return bad("usage: zorvane-cloud user admin EMAIL [off]");
    Accounts accounts(db);
    const auto user = accounts.findByEmail(a.positional()[1]);
    if (!user)
        return fail("no user " + a.positional()[1]);
    const bool admin = n == 2;
    if (!accounts.setAdmin(user->id, admin))
        return fail("could not change " + user->email);
    std::printf("%s %s an administrator\n", user->email.c_str(), admin ? "is" : "is no longer");
    return 0;
}

int userQuota(const Arguments& a, Database& db)
{
    int64_t bytes = 0;
    // parseSize both checks and fills bytes. A result of 0 is stored as "no limit", as the branch
    // below reports.
    if (a.positional().size() != 3 || !text::parseSize(a.positional()[2], bytes))
        return bad("usage: zorvane-cloud user quota EMAIL SIZE (bytes, or with K, M, G or T; 0 "
                   "or none: no limit)");
    Accounts accounts(db);
    const auto user = accounts.findByEmail(a.positional()[1]);
    if (!user)
        return fail("no user " + a.positional()[1]);
    if (!accounts.setQuota(user->id, bytes))
        return fail("could not set the quota of " + user->email);
    if (bytes == 0)
        std::printf("%s: no storage limit\n", user->email.c_str());
    else
        std::printf("%s: at most %s\n", user->email.c_str(), text::formatBytes(bytes).c_str());
    return 0;
}

// The sessions a pushed sign-out names: one device's token, one
// installation, or for the signed-in broadcast channel every session.
int endSessionsOf(const std::string& channel, const std::string& key, Database& db)
{
    Accounts accounts(db);
    // A key starting with "t:" names one token hash. For example, "t:abc" revokes the token hash
    // "abc" and nothing else.
    if (key.compare(0, 2, "t:") == 0)
        return accounts.revokeTokenHash(key.substr(2));
    // Two reserved channel names are handled apart from the rest: the signed-in broadcast channel
    // ends every session, and the anonymous one ends none.
    if (channel == "zorvaneregisterUser")
        return accounts.revokeAll();
    if (channel == "zorvaneanonymousUser")
        return 0;
    static const std::string prefix = "zorvane";
    if (channel.compare(0, prefix.size(), prefix) != 0)
        return 0;
    // Any other channel must start with "zorvane", and its remainder names the installation:
    // "zorvaneXYZ" revokes installation "XYZ". Channels without the prefix end nothing and return
    // 0.
    return accounts.revokeInstallation(channel.substr(prefix.size()));
}

} // namespace

std::string defaultDataDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when it is an absolute path. A relative or empty value falls back
    // to HOME, and with no usable HOME the result is empty.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/zorvane-cloud";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/zorvane-cloud";
    return std::string();
}

int user(const std::vector<std::string>& words)
{
    Arguments a;
    std::string error;
    if (!parse(a, words, {"--name"}, {}, error))
        return bad(error);
    if (a.positional().empty())
        return bad("usage: zorvane-cloud user (add EMAIL PASSWORD | list | remove EMAIL | quota "
                   "EMAIL SIZE | admin EMAIL [off])");
    const std::string sub = a.positional()[0];
    // The subcommand is checked before any data is opened, so a mistyped command does not create a
    // data directory.
    if (sub != "add" && sub != "list" && sub != "remove" && sub != "quota" && sub != "admin")
        return bad("unknown user command \"" + sub + "\" (add, list, remove, quota or admin)");
    // parse accepts --name for every user subcommand, so this rejects it everywhere but "add".
    if (sub != "add" && a.has("--name"))
        return bad("--name belongs to \"user add\"");
    Database db;
    const std::string dir = dataDir(a);
    if (!openData(dir, databaseOf(a), db, error))
        return fail(error);
    if (sub == "add")
        return userAdd(a, db);
    if (sub == "list")
        return userList(a, db);
    if (sub == "quota")
        return userQuota(a, db);
    if (sub == "admin")
        return userAdmin(a, db);
    // After the checks above, only "remove" is left.
    return userRemove(a, db, dir);
}

int push(const std::vector<std::string>& words)
{
    Arguments a;
    std::string error;
    if (!parse(a, words, {"--message", "--clipboard", "--tray", "--user", "--ttl"}, {"--logout"},
               error))
        return bad(error);
    const bool byUser = a.has("--user");
    // With --user no channel word may be given; without it exactly one is required. So giving both
    // a channel and --user is a usage error.
    if (a.positional().size() != (byUser ? 0u : 1u))
        return bad("usage: zorvane-cloud push (CHANNEL | --user EMAIL) (--message TEXT | "
                   "--clipboard TEXT | --tray TEXT | --logout) [--ttl SECONDS]");
    JsonObject data;
    int commandsGiven = 0;
    // Each text option maps to a JSON member name. Several can be combined into one push; for
    // example, --message and --tray add both members to the same object.
    const std::pair<const char*, const char*> members[] = {{"--message", "MessageBox"},
                                                           {"--clipboard", "SetClipboard"},
                                                           {"--tray", "trayIconMessage"}};
    for (const auto& m : members) {
        if (a.has(m.first)) {
            // A value given as "--message=" passes parse but is rejected here.
            if (a.value(m.first).empty())
                return bad(std::string(m.first) + " needs a non-empty text");
            data.add(m.second, a.value(m.first));
            ++commandsGiven;
        }
    }
    if (a.flag("--logout")) {
        data.add("logout", "1");
        ++commandsGiven;
    }
    if (!commandsGiven)
        return bad("say what to push: --message, --clipboard, --tray or --logout");
    int64_t ttl = kDefaultPushTtl;
    // The TTL must lie between 1 s and 2592000 s, which is 30 × 86400, or 30 days.
    if (a.has("--ttl") && (!text::parseInt64(a.value("--ttl"), ttl) || ttl < 1 || ttl > 2592000))
        return bad("--ttl must be a number of seconds from 1 to 2592000");

    Database db;
    if (!openData(dataDir(a), databaseOf(a), db, error))
        return fail(error);
    PushHub hub(db);
    if (byUser) {
        Accounts accounts(db);
        const auto user = accounts.findByEmail(a.value("--user"));
        if (!user)
            return fail("no user " + a.value("--user"));
        const auto hashes = accounts.tokenHashes(user->id);
        // Pushes to a user go to each of that user's token-keyed queues and are not broadcast. A
        // user with no tokens gets nothing queued, and the count printed is 0.
        for (const auto& hash : hashes)
            if (!hub.enqueue(PushHub::tokenKey(hash), data.str(), false, static_cast<int>(ttl)))
                return fail("could not queue the command");
        std::printf("queued for %zu signed-in device(s) of %s\n", hashes.size(),
                    user->email.c_str());
        // A sign-out ends the sessions on the server too, not only in the app.
        if (a.flag("--logout")) {
            const int ended = accounts.revokeUser(user->id);
            // A negative result from revokeUser means failure. Zero or more is the number of
            // sessions ended.
            if (ended < 0)
                return fail("could not end the sessions of " + user->email);
            std::printf("ended %d session(s)\n", ended);
        }
        return 0;
    }
    const std::string channel = a.positional()[0];
    if (channel.empty() || channel.size() > 200)
        return bad("the channel name must have 1 to 200 characters");
    bool broadcast = false;
    // channelKey both builds the queue key and reports through broadcast whether every listener on
    // the channel receives the message.
    const std::string key = PushHub::channelKey(channel, broadcast);
    if (!hub.enqueue(key, data.str(), broadcast, static_cast<int>(ttl)))
        return fail("could not queue the command");
    std::printf("queued on %s%s\n", pushchannels::redact(channel).c_str(),
                broadcast ? " (every client listening on it)" : "");
    if (a.flag("--logout")) {
        // The same key that was queued on decides which sessions end.
        const int ended = endSessionsOf(channel, key, db);
        if (ended < 0)
            return fail("could not end the sessions of " + pushchannels::redact(channel));
        std::printf("ended %d session(s)\n", ended);
    }
    return 0;
}

int keygen(const std::vector<std::string>& words)
{
    Arguments a;
    std::string error;
    if (!parse(a, words, {"--out"}, {"--force"}, error))
        return bad(error);
    if (!a.positional().empty())
        return bad("usage: zorvane-cloud keygen [--out BASENAME] [--force]");
    if (!crypto::init())
        return fail("libsodium could not be initialised");
    // --out is a base name: the printout shows the key pair as BASENAME.key and BASENAME.pub.
    // Without --out, the data directory is only named here, not opened or created.
    std::string base = a.value("--out");
    if (base.empty()) {
        const std::string dir = dataDir(a);
        if (dir.empty())
            return bad("no data directory: set --data, --out, XDG_DATA_HOME or HOME");
        base = dir + "/update-signing";
    }
    std::string publicBase64;
    if (!updates::keygen(base, a.flag("--force"), publicBase64, error))
        return fail(error);
    std::printf("private key: %s.key\npublic key:  %s.pub\npublic key (raw 32 bytes, base64): "
                "%s\n",
                base.c_str(), base.c_str(), publicBase64.c_str());
    return 0;
}

int publishUpdate(const std::vector<std::string>& words)
{
    Arguments a;
    std::string error;
    if (!parse(a, words, {"--os", "--version", "--zip", "--key", "--notes"}, {"--silent"}, error))
        return bad(error);
    if (!a.positional().empty())
        return bad("unexpected argument " + a.positional()[0]);
    // An option given with an empty value counts as missing.
    for (const char* required : {"--os", "--version", "--zip", "--key"})
        if (a.value(required).empty())
            return bad(std::string("publish-update needs ") + required);
    Database db;
    const std::string dir = dataDir(a);
    if (!openData(dir, databaseOf(a), db, error))
        return fail(error);
    std::string manifest;
    if (!updates::publish(db, dir, a.value("--os"), a.value("--version"), a.value("--zip"),
                          a.value("--key"), a.flag("--silent"), a.value("--notes"), manifest,
                          error))
        return fail(error);
    std::printf("%s\n", manifest.c_str());
    return 0;
}

int hits(const std::vector<std::string>& words)
{
    Arguments a;
    std::string error;
    if (!parse(a, words, {"--last"}, {}, error))
        return bad(error);
    if (!a.positional().empty())
        return bad("usage: zorvane-cloud hits [--last N]");
    int64_t last = 0;
    // last stays 0 without --last, and 0 selects the summary below.
    if (a.has("--last") && (!text::parseInt64(a.value("--last"), last) || last < 1))
        return bad("--last must be a positive number");
    Database db;
    if (!openData(dataDir(a), databaseOf(a), db, error))
        return fail(error);
    Analytics analytics(db);
    // The count is capped at 100000 before it is narrowed to int. This keeps a huge --last value
    // from overflowing the cast.
    std::fputs(last ? analytics.last(static_cast<int>(std::min<int64_t>(last, 100000))).c_str()
                    : analytics.summary().c_str(),
               stdout);
    return 0;
}

void usage(bool toError)
{
    // toError sends the text to stderr, and otherwise to stdout.
    std::fputs(
        "usage: zorvane-cloud COMMAND [OPTIONS]\n"
        "\n"
        "  serve [--listen HOST:PORT] [--data DIR] [--database URL] [--public-url URL]\n"
        "        [--threads N] [--poll-timeout SECONDS] [--sweep-interval SECONDS]\n"
        "        [--no-analytics]\n"
        "                       run the server (default 127.0.0.1:8765); with\n"
        "                       --no-analytics usage hits are not recorded\n"
        "  user add EMAIL PASSWORD [--name NAME]\n"
        "  user list\n"
        "  user remove EMAIL    (also removes the user's files)\n"
        "  user quota EMAIL SIZE\n"
        "                       limit the user's files to SIZE bytes (K, M, G\n"
        "                       suffixes; 0 or none: no limit)\n"
        "  user admin EMAIL [off]\n"
        "                       the user manages the server in the web area\n"
        "                       (/my/admin/); off: no longer\n"
        "  push (CHANNEL | --user EMAIL) (--message T | --clipboard T | --tray T | --logout)\n"
        "       [--ttl SECONDS] queue a command for the push channel\n"
        "  keygen [--out BASENAME] [--force]\n"
        "                       make an Ed25519 update-signing key pair\n"
        "                       (default BASENAME: DATA/update-signing)\n"
        "  publish-update --os NAME --version N --zip FILE --key KEY [--silent] [--notes TEXT]\n"
        "  hits [--last N]      summary of the usage hits (or the last N raw hits)\n"
        "  migrate --from DIR --database postgresql://...\n"
        "                       copy the SQLite installation in DIR into an empty\n"
        "                       PostgreSQL database (again: finishes a cut-off copy)\n"
        "\n"
        "Every command takes --data DIR; the default is $XDG_DATA_HOME/zorvane-cloud,\n"
        "else ~/.local/share/zorvane-cloud. The accounts, file records and queues\n"
        "live in DIR/zorvane.db unless --database postgresql://USER@HOST/DB (or\n"
        "ZORVANE_CLOUD_DATABASE) names a PostgreSQL database; then several servers\n"
        "may share one database and one DIR (a shared mount).\n",
        toError ? stderr : stdout);
}

} // namespace commands
