// SPDX-License-Identifier: GPL-3.0-or-later
// A custom uploader's answer as its {json:} and {xml:} placeholders read
// it: any answer reads to some text or to nothing, within the nesting and
// entity bounds, and what is not found reads as empty.
#include "uploaders/uploadersyntax.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (const char* path : {"/r", "//a", "/r/l[2]/@href", "/r/text()"}) {
        bool found = false;
        const QString text = UploaderSyntax::xmlPath(answer, QString::fromLatin1(path), &found);
        if (!found && !text.isEmpty())
            std::abort();
    }
    for (const char* path : {"link", "data.files[0].url", "[1]"}) {
        bool found = false;
        const QString text = UploaderSyntax::jsonPath(answer, QString::fromLatin1(path), &found);
        if (!found && !text.isEmpty())
            std::abort();
    }
    return 0;
}
