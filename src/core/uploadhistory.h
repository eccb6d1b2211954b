// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

// What this installation uploaded, signed in or not, with every link the
// cloud answered: kept in the user's data folder, owner-only, because a
// delete link deletes its file without a sign-in.
class UploadHistory {
public:
    struct Entry {
        QString id;
        QString name;
        QString link;
        QString shareLink;
        QString deleteLink;
        QString thumbnail;
        qint64 uploaded = 0; // Unix seconds
        qint64 expires = 0;  // Unix seconds; 0: never
        qint64 maxViews = 0; // 0: no limit
        bool isProtected = false;
    };

    // $XDG_DATA_HOME/Zorvane/uploads.json
    static QString path();
    // Newest first; empty when there is none or it cannot be read.
    static QVector<Entry> load();
    static bool add(const Entry& entry);
    static bool remove(const QString& id);

private:
    static bool save(const QVector<Entry>& entries);
};
