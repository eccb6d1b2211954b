// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>

class QWidget;

// The question before something leaves the machine ("Ask before
// uploading"): what will be uploaded, where to, and who can open it there.
class UploadConsent {
    Q_DECLARE_TR_FUNCTIONS(UploadConsent)
public:
    enum class Kind { Picture, File };
    // Where an upload of a kind goes: a custom uploader by its name, or
    // Zorvane Cloud (no name), whose link rules apply.
    using DestinationLookup = std::function<QString(Kind)>;
    // Installed once by the program; without it everything goes to the cloud.
    static void setDestinationLookup(DestinationLookup lookup);

    // True when the setting is off or the user agreed to upload what (a
    // file name or a description) of bytes. Agreed with "Don't ask again"
    // ticked, the setting is turned off.
    static bool granted(QWidget* parent, const QString& what, qint64 bytes,
                        Kind kind = Kind::Picture);

    // The question's title and text.
    static QString title(Kind kind);
    static QString question(const QString& what, qint64 bytes, Kind kind);
};
