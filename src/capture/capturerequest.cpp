// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/capturerequest.h"

bool CaptureRequest::modeFromName(const QString& name, Mode* mode)
{
    static const struct {
        const char* name;
        Mode mode;
    } names[] = {{"region", Mode::Region},   {"full", Mode::FullScreen},
                 {"window", Mode::Window},   {"active", Mode::ActiveWindow},
                 {"last", Mode::LastRegion}, {"scroll", Mode::Scroll}};
    // An exact, case-sensitive comparison with each of the six names; on no match *mode is left as
    // it was and false is returned.
    for (const auto& entry : names)
        if (name == QLatin1String(entry.name)) {
            *mode = entry.mode;
            return true;
        }
    return false;
}
