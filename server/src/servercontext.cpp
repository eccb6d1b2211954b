// SPDX-License-Identifier: GPL-3.0-or-later
#include "servercontext.h"

#include "text.h"

std::string ServerContext::fileUrl(const std::string& id, const std::string& name) const
{
    // publicUrl ends with '/', so only the separators are added here; the name is URL-encoded and
    // the id is not.
    return config.publicUrl + "f/" + id + "/" + text::urlEncode(name);
}

std::string ServerContext::thumbUrl(const std::string& id) const
{
    return config.publicUrl + "t/" + id + ".png";
}

void ServerContext::pushToUser(int64_t userId, const std::string& dataJson, int64_t exceptTokenId,
                               int ttl)
{
    // Each session token of the user except exceptTokenId gets the message on its own channel, all
    // with the same ttl.
    for (const std::string& hash : accounts.tokenHashes(userId, exceptTokenId))
        push.enqueue(PushHub::tokenKey(hash), dataJson, false, ttl);
}
