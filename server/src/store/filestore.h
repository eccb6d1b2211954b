// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/thumbnailqueue.h"

#include <chrono>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Database;
class UploadFile;

struct StoredFile {
    std::string id;
    int64_t userId = 0; // 0: anonymous upload
    std::string name;   // the client's file name, as data only
    std::string mime;
    int64_t size = 0;
    std::string sha256;
    bool thumbnail = false;       // made
    bool thumbnailFailed = false; // tried: the placeholder stays
    int64_t created = 0;
    int64_t expires = 0;    // Unix seconds; 0: never
    int64_t maxViews = 0;   // 0: no limit
    int64_t views = 0;      // views given so far
    std::string passHash;   // Argon2id of the file's password; empty: public
    std::string deleteHash; // hex SHA-256 of the delete link's secret; empty: none

    bool isProtected() const { return !passHash.empty(); }
    // Whether its content is shown only through a password or a view.
    bool isGuarded() const { return isProtected() || maxViews > 0; }
    bool expiredAt(int64_t now) const { return expires > 0 && expires <= now; }
};

// What an upload asked of its links: when they stop working, how many
// views they give, a password, and the delete link's secret (as stored).
struct ShareRules {
    int64_t expires = 0;
    int64_t maxViews = 0;
    std::string passHash;
    std::string deleteHash;
};

// A user's storage when an upload did not fit it.
struct QuotaRefusal {
    bool refused = false;
    int64_t used = 0;
    int64_t quota = 0;
};

// Uploaded files: bytes under <data>/files/<aa>/<id>, thumbnails under
// <data>/thumbs/<aa>/<id>.png, metadata in the database. A file exists for
// clients once its row is committed; the bytes are in place before that.
class FileStore {
public:
    FileStore(Database& db, std::string dataDir);

    // The data folder is shared by several servers on one database (a
    // shared mount): each keeps its uploads in progress in a folder of its
    // own, leftovers are removed only when old, and thumbnails are claimed
    // through the database so that each is made once. Set before prepare().
    void setShared(bool shared) { shared_ = shared; }
    // Creates the folders and removes leftovers of interrupted uploads.
    bool prepare(std::string& error);

    std::unique_ptr<UploadFile> begin();
    bool hasSpaceFor(int64_t bytes) const;
    // The row goes in only when the user's quota (if any) holds the file,
    // checked in the transaction that inserts it, so that uploads committing
    // side by side cannot pass it together; quota tells when it did not.
    std::optional<StoredFile> commit(UploadFile& upload, const std::string& name,
                                     const std::string& declaredMime, int64_t userId,
                                     const std::string& uuid, std::string& error,
                                     const ShareRules& rules = {}, QuotaRefusal* quota = nullptr);

    std::optional<StoredFile> find(const std::string& id);
    // Queues the thumbnail of a picture whose thumbnail was neither made
    // nor tried (its job was turned away by a full queue); true when it is
    // queued or being made.
    bool ensureThumbnail(const StoredFile& file);
    // Waits (bounded, and only a few requests at once) for a thumbnail
    // that is still being made; false when the wait ran out or was refused.
    bool waitForThumbnail(const std::string& id, std::chrono::milliseconds timeout);
    std::vector<StoredFile> listForUser(int64_t userId, int limit);
    // One page of a user's files, newest first: those whose name holds
    // search (any case of ASCII letters), of one kind; total counts them all.
    enum class Kind { Any, Pictures, Videos, Other };
    std::vector<StoredFile> pageForUser(int64_t userId, const std::string& search, Kind kind,
                                        int64_t offset, int limit, int64_t& total);
    bool removeForUser(const std::string& id, int64_t userId);
    int removeAllForUser(int64_t userId);
    void usage(int64_t userId, int64_t& files, int64_t& bytes);

    // Sharing rules (filesharing.cpp). A view of a file's link: served,
    // served for the last time (the file goes once it is open), or gone
    // (expired, used up, deleted by its link); missing when never known.
    enum class View { Serve, Last, Gone, Missing };
    View takeView(const std::string& id, int64_t now);
    bool isGone(const std::string& id);
    // Removes the file and remembers that it was there (its links answer
    // "gone" from then on).
    void retire(const std::string& id);
    // Retires every file whose time is up; how many.
    int sweepExpired(int64_t now);
    // The delete link: true when secret matches and the file was retired.
    bool removeWithSecret(const std::string& id, const std::string& secret);
    // The owner's change of a file's rules: when it expires (0: never), how
    // many more views it gives (0: no limit) and, when setPassword, its
    // password's hash (empty: none). False when it is not the user's file.
    bool changeRules(const std::string& id, int64_t userId, int64_t expires, int64_t viewsLeft,
                     bool setPassword, const std::string& passHash);
    // The key that opens a protected file's thumbnail to its owner's list.
    static std::string thumbnailKey(const StoredFile& file);
    // Slow on purpose (Argon2id) and bounded like sign-ins: busy is set when
    // the check was turned away.
    bool passwordMatches(const StoredFile& file, const std::string& password,
                         bool* busy = nullptr) const;

    std::string filePath(const std::string& id) const;
    std::string thumbPath(const std::string& id) const;
    static bool validId(const std::string& id);

private:
    void removeFromDisk(const std::string& id);
    QuotaRefusal quotaRefusal(int64_t userId, int64_t size);
    void thumbnailDone(const std::string& id, bool made);
    // Shared folder: takes the thumbnail job of a file for this server for a
    // while; false when another server has it or it is done.
    bool claimThumbnail(const std::string& id);
    bool removeLeftover(const std::filesystem::directory_entry& entry) const;

    Database& db_;
    std::string dataDir_;
    std::string uploadDir_;
    bool shared_ = false;
    ThumbnailQueue thumbnails_;
};
