// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/thumbnailqueue.h"

#include <chrono>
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
};

// Uploaded files: bytes under <data>/files/<aa>/<id>, thumbnails under
// <data>/thumbs/<aa>/<id>.png, metadata in the database. A file exists for
// clients once its row is committed; the bytes are in place before that.
class FileStore {
public:
    FileStore(Database& db, std::string dataDir);

    // Creates the folders and removes leftovers of interrupted uploads.
    bool prepare(std::string& error);

    std::unique_ptr<UploadFile> begin();
    bool hasSpaceFor(int64_t bytes) const;
    std::optional<StoredFile> commit(UploadFile& upload, const std::string& name,
                                     const std::string& declaredMime, int64_t userId,
                                     const std::string& uuid, std::string& error);

    std::optional<StoredFile> find(const std::string& id);
    // Queues the thumbnail of a picture whose thumbnail was neither made
    // nor tried (its job was turned away by a full queue); true when it is
    // queued or being made.
    bool ensureThumbnail(const StoredFile& file);
    // Waits (bounded, and only a few requests at once) for a thumbnail
    // that is still being made; false when the wait ran out or was refused.
    bool waitForThumbnail(const std::string& id, std::chrono::milliseconds timeout);
    std::vector<StoredFile> listForUser(int64_t userId, int limit);
    bool removeForUser(const std::string& id, int64_t userId);
    int removeAllForUser(int64_t userId);
    void usage(int64_t userId, int64_t& files, int64_t& bytes);

    std::string filePath(const std::string& id) const;
    std::string thumbPath(const std::string& id) const;
    static bool validId(const std::string& id);

private:
    void removeFromDisk(const std::string& id);
    void thumbnailDone(const std::string& id, bool made);

    Database& db_;
    std::string dataDir_;
    ThumbnailQueue thumbnails_;
};
