// SPDX-License-Identifier: GPL-3.0-or-later
#include "updatefixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace UpdateFixture {

bool writeZip(const QString& path, const QList<Entry>& entries, int level)
{
    // Removing the old file first lets `mdCreate` start an empty archive. Names are stored as
    // given, so "../evil" and absolute paths reach the archive unchanged.
    QFile::remove(path);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entry& e : entries) {
        QuaZipNewInfo info(e.name);
        // These are the Unix st_mode values for a link, an executable file and a plain file. A
        // link's `data` is stored as the entry's content, which serves as the link target.
        const quint32 mode = e.symlink ? 0120777u : e.executable ? 0100755u : 0100644u;
        // The Unix mode goes into the high 16 bits of the ZIP external attributes.
        info.externalAttr = mode << 16;
        QuaZipFile out(&zip);
        // The first entry that fails to open, write or close stops the whole archive with false.
        if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, level) ||
            out.write(e.data) != e.data.size())
            return false;
        out.close();
        if (out.getZipError() != ZIP_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

QList<Entry> folderEntries(const QString& folder)
{
    QList<Entry> entries;
    const QDir root(folder);
    // Regular files only, hidden ones included; the entries never have `symlink` set.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        entries << Entry{root.relativeFilePath(file), readFile(file), it.fileInfo().isExecutable(),
                         false};
    }
    return entries;
}

QMap<QString, QByteArray> tree(const QString& root)
{
    QMap<QString, QByteArray> entries;
    // Keys are absolute paths and links are not followed, so a link shows as its target text.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray value;
        if (info.isSymLink())
            value = "-> " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            value = "<dir>";
        else
            value = QByteArray::number(int(info.permissions()), 16) + ':' + readFile(path);
        entries.insert(path, value);
    }
    return entries;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    // Creates missing parent folders; the result is ignored because a failed open reports it
    // anyway.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

bool copyFolder(const QString& from, const QString& to)
{
    const QDir root(from);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + root.relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        // Stops at the first copy that fails; `QFile::copy` does not overwrite an existing target.
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace UpdateFixture
