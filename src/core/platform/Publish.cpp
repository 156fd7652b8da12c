// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Publish.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Gives a finished file its final name by a rename that refuses an existing target, falling back
// to link and unlink, then to a checked rename. The target's folder is synced afterwards, because
// a new name lives in the folder's entries and not in the file. syncFile() flushes the contents,
// so it has to run on the temporary name before publishNew() if name and data are both to survive
// a crash.
void syncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

Publication publishNew(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    bool moved = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0;
    int error = moved ? 0 : errno;
    if (!moved && error != EEXIST) {
        // A file system without RENAME_NOREPLACE: a hard link refuses an
        // existing target just the same; the last resort is a plain rename
        // after a look.
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            moved = true;
        } else if (errno == EEXIST || QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
            // exists() follows links and reports a dangling one as missing, so isSymLink() is
            // asked as well.
            error = EEXIST;
        } else if (::rename(source.constData(), target.constData()) == 0) {
            moved = true;
        } else {
            error = errno;
        }
    }
    Publication p;
    if (moved) {
        syncFolderOf(to);
        p.outcome = Publication::Outcome::Published;
    } else if (error == EEXIST) {
        p.outcome = Publication::Outcome::TargetExists;
    } else {
        p.outcome = Publication::Outcome::Failed;
        p.error = QString::fromLocal8Bit(std::strerror(error));
        p.errorNumber = error;
    }
    return p;
}

bool syncFile(const QString &path)
{
    // fsync flushes the file's data whichever descriptor wrote it, so a read-only one is enough.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace platform
