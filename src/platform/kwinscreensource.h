// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/portalscreensource.h"

#include <QVariantMap>

// The desktop straight from KWin (org.kde.KWin.ScreenShot2): its pixels
// come raw through a pipe, without the portal writing and this program
// reading a PNG file. KWin grants it only to programs whose desktop entry
// asks for it (X-KDE-DBUS-Restricted-Interfaces, which the package's entry
// does); where KWin refuses or is not there, every grab goes through the
// portal as before. The pictures are the portal's: the whole desktop in
// device pixels, with the cursor as KWin draws it.
class KWinScreenSource : public PortalScreenSource {
public:
    void grabAsync(const QRect& desktopRect, QObject* context, const Done& done) override;

    // KWin's service is on the session bus.
    static bool available();
    // The picture KWin's answer describes (its "type", "width", "height",
    // "stride" and "format") from the bytes it wrote; null when they do
    // not make one.
    static QImage picture(const QVariantMap& answer, const QByteArray& pixels);
    // KWin said no: the portal takes every grab.
    bool refusedByKWin() const { return refused; }

private:
    // KWin refused once: it will not change its mind while this runs.
    bool refused = false;
};
