// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

// Every picture that left the editor, kept on this machine: its final PNG and
// a small JSON record beside it (when, how large, where it went, its link once
// uploaded) in $XDG_DATA_HOME/Zorvane/history/, owner-only. Only the newest
// historySize records stay; 0 keeps nothing new.
class CaptureHistory {
public:
    struct Record {
        QString id;
        QDateTime time;
        QSize size;
        // "copied", "saved", "uploaded", "edited", "discarded", "kept" (set
        // aside unsaved for a new picture), in order.
        QStringList destinations;
        QString savedPath;
        QString link;

        QString picturePath() const;
        QString recordPath() const;
        // The editable project kept beside the picture, when there is one.
        QString projectPath() const;
    };

    static QString folder();
    // Newest first; records whose picture is missing are left out.
    static QVector<Record> load();
    static Record find(const QString& id);

    // Keeps picture as gone to destination and trims the history; the id of
    // its record, or empty when the history is off or it could not be
    // written. The same picture as the newest record only adds destination
    // to that record. project: the bytes of an editable copy, kept beside it.
    // png: the picture already encoded, which spares encoding it again.
    static QString add(const QImage& picture, const QString& destination,
                       const QString& savedPath = QString(),
                       const QByteArray& project = QByteArray(),
                       const QByteArray& png = QByteArray());
    // The same keeping at most limit records; touches only files, so it
    // may run on any thread.
    static QString add(int limit, const QImage& picture, const QString& destination,
                       const QString& savedPath, const QByteArray& project,
                       const QByteArray& png);
    static bool setLink(const QString& id, const QString& link);
    static bool addDestination(const QString& id, const QString& destination);
    static bool remove(const QString& id);
    // Removes the oldest records beyond keep.
    static void trim(int keep);

private:
    static bool write(const Record& record);
    static QString newId();
    static QString keep(int limit, const QByteArray& png, QSize size,
                        const QString& destination, const QString& savedPath,
                        const QByteArray& project);
    static QString store(int limit, Record record, const QByteArray& png,
                         const QByteArray& project);
};
