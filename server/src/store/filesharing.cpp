// SPDX-License-Identifier: GPL-3.0-or-later
// The sharing rules of uploaded files: expiry, view limits, passwords and
// delete links. A file whose links stopped working leaves the disk and the
// files table; its id stays in gone_files so the links answer "gone".
#include "store/database.h"
#include "store/filestore.h"
#include "store/statement.h"
#include "store/transaction.h"
#include "util/crypto.h"
#include "util/passwordgate.h"
#include "util/text.h"

#include <vector>

FileStore::View FileStore::takeView(const std::string& id, int64_t now)
{
    if (!validId(id))
        return View::Missing;
    auto lock = db_.lock();
    Statement st(db_, "SELECT expires, max_views FROM files WHERE id = ?");
    st.bind(1, id);
    if (!st.step())
        return isGone(id) ? View::Gone : View::Missing;
    const int64_t expires = st.integer(0), maxViews = st.integer(1);
    if (expires > 0 && expires <= now)
        return View::Gone;
    if (maxViews == 0)
        return View::Serve;
    // One statement checks and counts: servers and threads taking views at
    // once (each on a connection of its own) cannot take more than there are.
    Statement take(db_, "UPDATE files SET views = views + 1 WHERE id = ? AND views < max_views"
                        " AND (expires = 0 OR expires > ?) RETURNING views, max_views");
    take.bind(1, id).bind(2, now);
    if (!take.step())
        return View::Gone;
    return take.integer(0) >= take.integer(1) ? View::Last : View::Serve;
}

bool FileStore::changeRules(const std::string& id, int64_t userId, int64_t expires,
                            int64_t viewsLeft, bool setPassword, const std::string& passHash)
{
    if (!validId(id))
        return false;
    auto lock = db_.lock();
    Statement st(db_, setPassword ? "UPDATE files SET expires = ?, max_views = CASE WHEN ? > 0"
                                    " THEN views + ? ELSE 0 END, pass_hash = ?"
                                    " WHERE id = ? AND user_id = ?"
                                  : "UPDATE files SET expires = ?, max_views = CASE WHEN ? > 0"
                                    " THEN views + ? ELSE 0 END, pass_hash = pass_hash"
                                    " WHERE id = ? AND user_id = ?");
    st.bind(1, expires).bind(2, viewsLeft).bind(3, viewsLeft);
    int next = 4;
    if (setPassword)
        st.bind(next++, passHash);
    st.bind(next, id).bind(next + 1, userId);
    return st.run() && db_.changes() == 1;
}

bool FileStore::isGone(const std::string& id)
{
    auto lock = db_.lock();
    Statement st(db_, "SELECT 1 FROM gone_files WHERE id = ?");
    st.bind(1, id);
    return st.step();
}

void FileStore::retire(const std::string& id)
{
    {
        Transaction tx(db_);
        Statement del(db_, "DELETE FROM files WHERE id = ?");
        del.bind(1, id);
        Statement gone(db_, "INSERT INTO gone_files(id, gone) VALUES(?, ?)"
                                 " ON CONFLICT DO NOTHING");
        gone.bind(1, id).bind(2, text::now());
        // Kept on disk when the rows could not be written: the next sweep
        // tries again.
        if (!tx.begun() || !del.run() || !gone.run() || !tx.commit())
            return;
    }
    removeFromDisk(id);
}

int FileStore::sweepExpired(int64_t now)
{
    std::vector<std::string> ids;
    {
        auto lock = db_.lock();
        Statement st(db_, "SELECT id FROM files WHERE expires > 0 AND expires <= ?"
                          " UNION SELECT id FROM files WHERE max_views > 0 AND views >= max_views");
        st.bind(1, now);
        while (st.step())
            ids.push_back(st.text(0));
    }
    for (const std::string& id : ids)
        retire(id);
    return static_cast<int>(ids.size());
}

bool FileStore::removeWithSecret(const std::string& id, const std::string& secret)
{
    const auto file = find(id);
    if (!file || file->deleteHash.empty() || secret.empty() ||
        !crypto::constantTimeEqual(crypto::sha256Hex(secret), file->deleteHash))
        return false;
    retire(id);
    return true;
}

std::string FileStore::thumbnailKey(const StoredFile& file)
{
    // Only the server knows the delete link's hash: the key cannot be made
    // from the file's id alone.
    return crypto::sha256Hex("thumbnail:" + file.deleteHash + ":" + file.id).substr(0, 32);
}

bool FileStore::passwordMatches(const StoredFile& file, const std::string& password,
                                bool* busy) const
{
    if (!file.isProtected())
        return false;
    PasswordGate::Turn turn;
    if (!turn.entered()) {
        if (busy)
            *busy = true;
        return false;
    }
    return crypto::passwordVerify(file.passHash, password);
}
