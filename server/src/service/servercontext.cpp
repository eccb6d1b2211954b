// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/servercontext.h"

#include "util/text.h"

std::string ServerContext::fileUrl(const std::string& id, const std::string& name) const
{
    return config.publicUrl + "f/" + id + "/" + text::urlEncode(name);
}

std::string ServerContext::thumbUrl(const std::string& id) const
{
    return config.publicUrl + "t/" + id + ".png";
}
