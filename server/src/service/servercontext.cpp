// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/servercontext.h"

#include "util/text.h"

// publicUrl is joined as it is, so it must end with a slash. Only the name is URL-encoded; the id
// is inserted raw.
std::string ServerContext::fileUrl(const std::string& id, const std::string& name) const
{
    return config.publicUrl + "f/" + id + "/" + text::urlEncode(name);
}

std::string ServerContext::thumbUrl(const std::string& id) const
{
    return config.publicUrl + "t/" + id + ".png";
}

// Only a guarded file gets "?key=" with its thumbnail key; any other file gets the plain id link.
std::string ServerContext::thumbUrl(const StoredFile& file) const
{
    if (!file.isGuarded())
        return thumbUrl(file.id);
    return thumbUrl(file.id) + "?key=" + FileStore::thumbnailKey(file);
}

std::string ServerContext::shareUrl(const std::string& id) const
{
    return config.publicUrl + "s/" + id;
}

std::string ServerContext::deleteUrl(const std::string& id, const std::string& secret) const
{
    return config.publicUrl + "d/" + id + "/" + secret;
}
