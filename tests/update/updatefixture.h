// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Archives and folders for the update tests.
namespace UpdateFixture {

struct Entry {
    QString name;
    QByteArray data; // the link target for a symbolic link
    bool executable = false;
    bool symlink = false;
};

// Writes a ZIP archive with the entries as given, unsafe names included.
// level: deflate level (1 is quick for large files).
bool writeZip(const QString& path, const QList<Entry>& entries, int level = 6);
// Entries for every file below folder (names relative to it).
QList<Entry> folderEntries(const QString& folder);

// Every file and folder below root with its contents ("<dir>" for folders,
// "-> target" for links) and, for files, its permission bits.
QMap<QString, QByteArray> tree(const QString& root);

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& data);
// Copies a folder's files (not recursively into links).
bool copyFolder(const QString& from, const QString& to);

} // namespace UpdateFixture
