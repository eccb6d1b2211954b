// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "http/requestlog.h"
#include "service/config.h"
#include "service/loginthrottle.h"
#include "service/pushhub.h"
#include "store/accounts.h"
#include "store/analytics.h"
#include "store/database.h"
#include "store/filestore.h"

// Everything the request handlers share.
struct ServerContext {
    explicit ServerContext(const Config& c)
        : config(c), accounts(db), files(db, c.dataDir), push(db), analytics(db)
    {
        accounts.setSessionLimits(c.sessionIdleSeconds, c.sessionsPerUser);
    }

    Config config;
    Database db;
    Accounts accounts;
    FileStore files;
    PushHub push;
    Analytics analytics;
    RequestLog log;
    LoginThrottle logins;

    std::string fileUrl(const std::string& id, const std::string& name) const;
    // The thumbnail's link; a protected file's carries the key that opens it.
    std::string thumbUrl(const StoredFile& file) const;
    std::string thumbUrl(const std::string& id) const;
    // The share page (link previews in chat tools) and the delete link.
    std::string shareUrl(const std::string& id) const;
    std::string deleteUrl(const std::string& id, const std::string& secret) const;
};
