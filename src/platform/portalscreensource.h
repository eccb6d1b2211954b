// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screensource.h"

#include <QVariantMap>

// The desktop through the Screenshot portal (Wayland sessions), without the
// portal's own dialog. The answer comes later: grab() has nothing, only
// grabAsync() gives a picture. The portal saves a PNG file, which is read
// and then deleted. Its pictures hold the cursor as the compositor draws it.
// They are in device pixels: on scaled screens they carry the ratio of
// their pixels to the desktop's logical size as their device pixel ratio.
class PortalScreenSource : public ScreenSource {
public:
    QImage grab(const QRect&) override { return {}; }
    void grabAsync(const QRect& desktopRect, QObject* context, const Done& done) override;
    bool showsCursor() const override { return true; }
    bool windowPerScreen() const override { return true; }

    // The picture in the file the portal named (a file: URI), which is
    // deleted; null for anything but a readable local picture.
    static QImage takePicture(const QString& uri);
    // The part of a picture of the whole desktop (logical geometry desktop)
    // that shows desktopRect (the whole picture for a null one), with the
    // ratio of the picture's pixels to logical ones as its device pixel
    // ratio.
    static QImage cut(QImage picture, const QRect& desktopRect, const QRect& desktop);
    // What the user is told when the portal's answer code brought no
    // picture (PortalRequest::Code, with the answer's results: a call the
    // portal could not take names its D-Bus error); a translated sentence.
    static QString failureText(uint code, const QVariantMap& results = {});

    // How long the portal may take to answer (it answers in well under a
    // second when it works).
    static constexpr int answerTimeoutMs = 30000;
    // How long the desktop's question whether programs may take
    // screenshots may stay unanswered.
    static constexpr int questionTimeoutMs = 120000;
};
