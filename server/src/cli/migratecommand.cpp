// SPDX-License-Identifier: GPL-3.0-or-later
// zorvane-cloud migrate: an SQLite installation into PostgreSQL.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "store/database.h"
#include "store/migration.h"
#include "store/schema.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace commands {

// Every return after the lock is taken closes the lock descriptor first; the earlier returns run
// before it is opened.
int migrate(const std::vector<std::string>& words)
{
    Arguments a;
    std::string error;
    if (!a.parse(words, {"--from", "--data", "--database"}, {}, error))
        return bad(error);
    if (!a.positional().empty())
        return bad("unexpected argument " + a.positional()[0]);
    // The environment variable is only a fallback: --database wins when both are given.
    const char* env = std::getenv("ZORVANE_CLOUD_DATABASE");
    // --data names the same folder, as for the other commands.
    const std::string dir = a.value("--from", a.value("--data"));
    const std::string url = a.value("--database", env ? env : "");
    // An empty url also fails isPostgresUrl, so a PostgreSQL target is required, either on the
    // command line or in ZORVANE_CLOUD_DATABASE.
    if (dir.empty() || !Database::isPostgresUrl(url))
        return bad("usage: zorvane-cloud migrate --from DATA_DIR --database postgresql://...");
    const std::string file = dir + "/zorvane.db";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return fail("there is no installation in " + dir + " (no zorvane.db)");
    // The SQLite server must not change the rows while they are copied.
    const std::string lockPath = dir + "/serve.lock";
    // This is the same serve.lock path and flags that CloudServer::start uses, so a migration and
    // a server exclude each other; O_CREAT means the directory must be writable even though SQLite
    // is only read.
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        const int why = errno;
        return fail("cannot open " + lockPath + ": " + std::strerror(why) +
                    " (migrate takes the lock a server takes, so it needs to write in " + dir +
                    ")");
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the server to exit.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return fail("a zorvane-cloud serve is using " + dir + ": stop it first");
    }

    Database sqlite, postgres;
    // The first call, with an empty address, opens the SQLite store in dir; the second opens
    // PostgreSQL with the same data directory.
    if (!openStore(sqlite, std::string(), dir, error) || !openStore(postgres, url, dir, error)) {
        ::close(lock);
        return fail(error);
    }
    std::vector<migration::TableResult> results;
    // before decides the mode: it is passed to copy as the last argument, and, as the printed
    // message says, a finished copy is then only compared.
    const bool before = migration::finishedBefore(postgres);
    if (before)
        std::printf("This database holds a finished copy already: the tables are only "
                    "compared.\n");
    const bool copied = migration::copy(
        sqlite, postgres, results, error,
        [](const migration::TableResult& r) {
            // Called once for each table as it is done, so progress shows during a long copy; the
            // fflush pushes each line out even when stdout is a pipe.
            std::printf("%-12s %8lld new, %8lld rows in SQLite, %8lld in "
                        "PostgreSQL, checksum %s\n",
                        r.table.c_str(), static_cast<long long>(r.copied),
                        static_cast<long long>(r.sourceRows), static_cast<long long>(r.targetRows),
                        r.matches() ? "matches" : "DIFFERS");
            if (r.repaired)
                std::printf("%-12s %8lld text(s) held invalid UTF-8 "
                            "or NUL characters, which PostgreSQL "
                            "cannot hold: copied with U+FFFD in "
                            "their place\n",
                            r.table.c_str(), static_cast<long long>(r.repaired));
            std::fflush(stdout);
        },
        before);
    ::close(lock);
    if (!copied)
        return fail(error + " (run the same command again to go on)");
    // A table counts once when its matches() is false; for example, 2 mismatching tables of 9 give
    // "2 table(s) differ".
    int differing = 0;
    for (const auto& r : results)
        differing += r.matches() ? 0 : 1;
    if (differing) {
        return fail(std::to_string(differing) +
                    (before ? " table(s) differ: the servers on PostgreSQL have changed them "
                              "since the copy (nothing was copied)"
                            : " table(s) differ: the database held other rows already; use an "
                              "empty database"));
    }
    // Only a first complete copy is marked; a comparing run leaves the mark alone, and a failed or
    // differing run is never marked, so the next run copies again instead of comparing.
    if (!before && !migration::markFinished(postgres))
        return fail("the finished copy could not be marked");
    // The password is masked in the printed address.
    std::printf("All %zu tables match. Start the servers with --data %s --database %s\n",
                results.size(), dir.c_str(), Database::maskPassword(url).c_str());
    return 0;
}

} // namespace commands
