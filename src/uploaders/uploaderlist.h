// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "uploaders/uploaderfile.h"

#include <QString>
#include <QVector>
#include <optional>

// The custom uploaders imported into the settings, and which destination
// takes images and which other files. They live in the settings file beside
// the sign-in token (owner-only), headers and form fields with whatever
// keys they hold included; an empty choice is zorvane-cloud.
class UploaderList {
public:
    enum class Kind { Images, Files };
    struct Entry {
        QString id;
        UploaderFile file;
    };

    static QVector<Entry> load();
    // Imports path; its id, or an empty text with the reasons in error.
    static QString import(const QString& path, QString* error);
    static QString add(const UploaderFile& file);
    // Removes an uploader; a choice that named it goes back to zorvane-cloud.
    static void remove(const QString& id);
    static std::optional<UploaderFile> find(const QString& id);

    // The id chosen for kind; empty for zorvane-cloud (also when the chosen
    // uploader is gone).
    static QString active(Kind kind);
    static void setActive(Kind kind, const QString& id);
    static std::optional<UploaderFile> activeFile(Kind kind);

private:
    static void save(const QVector<Entry>& entries);
};
