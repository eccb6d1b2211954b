// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/updatearchive.h"

#include "update/handover.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <sys/stat.h>

namespace {

// Mode 0644: owner reads and writes, group and others only read. Every extracted file gets it
// unless its entry carries the owner's execute bit.
constexpr QFile::Permissions plainFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                         QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
// Mode 0755: plainFile plus execute for everyone. It is given to runnable entries and always to
// the top-level executable.
constexpr QFile::Permissions runnableFile =
    plainFile | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;

// An archive made where the high half is zero yields file type 0. That never equals S_IFLNK, so
// its entries are not taken for links.
bool isSymlink(const QuaZipFileInfo64& info)
{
    // Unix archivers keep the file mode in the high half of the external
    // attributes; a link is refused whatever system made the archive.
    return ((info.externalAttr >> 16) & S_IFMT) == S_IFLNK;
}

// Copies the zip's current entry into a file that must not exist yet, then sets its mode. It
// returns false on the first failure and leaves any partly written file behind.
bool writeEntry(QuaZip& zip, const QString& target, bool runnable)
{
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // NewOnly: never reuse or follow anything already at that path.
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    char buffer[1 << 16];
    qint64 n = 0;
    // read gives 0 at the end of the entry and -1 on an error, and both stop the loop. The n == 0
    // test below tells them apart.
    while ((n = in.read(buffer, sizeof buffer)) > 0) {
        if (out.write(buffer, n) != n)
            return false;
    }
    // The entry is closed before its error state is read, so the check below also covers the
    // close.
    in.close();
    return n == 0 && in.getZipError() == UNZ_OK &&
           out.setPermissions(runnable ? runnableFile : plainFile);
}

} // namespace

// QTemporaryDir fills the XXXXXX with random characters and creates the folder. The caller owns
// the folder and must remove it.
QString UpdateArchive::makePrivateFolder()
{
    QTemporaryDir dir(QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                      QStringLiteral("/zorvane-update-XXXXXX"));
    if (!dir.isValid())
        return {};
    // Without this, the folder would be deleted as soon as dir goes out of scope at the return.
    dir.setAutoRemove(false);
    return dir.path();
}

// Only a whole ".." component is refused. For example, "a/../b" splits into a, .., b and fails,
// while "a..b" and "./x" pass. A backslash is refused on every platform, so no name can climb out
// through a Windows separator.
bool UpdateArchive::isSafeName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

// Makes two walks over the archive's entries in the same order. The first judges every name and
// type and stores the entry info, and the second writes. A refused entry therefore leaves folder
// untouched.
UpdateArchive::Result UpdateArchive::extract(const QString& archive, const QString& folder,
                                             QString* unsafeEntry)
{
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return Unreadable;
    // Every entry is judged before anything is written.
    QList<QuaZipFileInfo64> entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return Unreadable;
        if (!isSafeName(info.name) || isSymlink(info)) {
            if (unsafeEntry)
                *unsafeEntry = info.name;
            return Unsafe;
        }
        entries << info;
    }
    // A walk that stopped on a read error also ends with more false. The error code separates that
    // case from reaching the last entry. An archive with no entries is also reported as
    // Unreadable.
    if (zip.getZipError() != UNZ_OK || entries.isEmpty())
        return Unreadable;

    const QDir root(folder);
    int index = 0;
    // index advances with goToNextFile, so entries[index] always describes the current file of the
    // second walk.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        const QuaZipFileInfo64& info = entries.at(index);
        // cleanPath folds "." and duplicate slashes, so "a/./b" becomes folder/a/b. Names were
        // already checked to hold no "..", so the result stays under folder.
        const QString path = QDir::cleanPath(root.filePath(info.name));
        // A name ending in '/' is a directory entry: it is created with its parents and no data is
        // read.
        if (info.name.endsWith(QLatin1Char('/'))) {
            if (!root.mkpath(path))
                return Unreadable;
            continue;
        }
        const bool runnable = info.getPermissions() & QFile::ExeOwner;
        // The parent folders are made first, because an archive may list a file without any
        // directory entry for its folder.
        if (!root.mkpath(QFileInfo(path).path()) || !writeEntry(zip, path, runnable))
            return Unreadable;
    }

    // Only a regular file at the top level counts, whatever mode the archive gave it. It is forced
    // to 0755 here.
    const QString executable = root.filePath(QLatin1String(Handover::executableName));
    const QFileInfo exe(executable);
    if (!exe.isFile() || exe.isSymLink() || !QFile::setPermissions(executable, runnableFile))
        return NoExecutable;
    // The executable alone starts nothing: a release without the
    // application is refused before the running copy hands over to it.
    const QFileInfo library(root.filePath(QLatin1String(Handover::libraryName)));
    if (!library.isFile() || library.isSymLink()) {
        if (unsafeEntry)
            *unsafeEntry = QLatin1String(Handover::libraryName);
        return Incomplete;
    }
    // NewOnly makes an archive entry with the marker's own name fail here as Unreadable, so the
    // marker is only ever the one made by this code.
    QFile marker(root.filePath(QLatin1String(Handover::extractionMarker)));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Unreadable;
    return Extracted;
}
