// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/FileSafety.h"

#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Answers three questions about paths from their metadata: whether other users could change a
// folder's entries, whether a data file's name leads to something acceptable to open, and why a
// file cannot be written. The checks change nothing and return their finding as a value, with
// owner and group ids turned into names for display, or into numbers when the system knows no
// name. Each answer describes the moment of the call.
QString userName(uid_t uid)
{
    const passwd *p = ::getpwuid(uid);
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group *g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

// Whether anyone but owner belongs to the group: listed as a member, or
// having it as the primary group.
bool groupHasOthers(gid_t gid, uid_t owner)
{
    if (const group *g = ::getgrgid(gid)) {
        for (char **member = g->gr_mem; member && *member; ++member) {
            const passwd *p = ::getpwnam(*member);
            // A listed member without a passwd entry cannot be shown to be the owner, so it counts
            // as someone else.
            if (!p || p->pw_uid != owner)
                return true;
        }
    }
    bool others = false;
    ::setpwent();
    // The group entry need not list users who have it as their primary group, so the whole user
    // database is walked as well.
    while (const passwd *p = ::getpwent()) {
        if (p->pw_gid == gid && p->pw_uid != owner) {
            others = true;
            break;
        }
    }
    ::endpwent();
    return others;
}

} // namespace

FolderCheck checkPrivateFolder(const QString &path)
{
    FolderCheck check;
    struct stat st = {};
    // Folds both failures into one number: errno when stat fails, ENOTDIR when the path is
    // something else, 0 for a folder. stat follows links, so a linked folder is judged by its
    // target.
    const int error =
        ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (S_ISDIR(st.st_mode) ? 0 : ENOTDIR) : errno;
    if (error) {
        check.problem = FolderCheck::Problem::Unusable;
        check.detail = QString::fromLocal8Bit(std::strerror(error));
        return check;
    }
    // Only the first problem found is reported. The group lookup comes last because it may walk
    // all users.
    if (st.st_uid != ::geteuid()) {
        check.problem = FolderCheck::Problem::OwnedByOther;
        check.who = userName(st.st_uid);
    } else if (st.st_mode & S_IWOTH) {
        check.problem = FolderCheck::Problem::WritableByOthers;
    } else if ((st.st_mode & S_IWGRP) && groupHasOthers(st.st_gid, st.st_uid)) {
        check.problem = FolderCheck::Problem::WritableByGroup;
        check.who = groupName(st.st_gid);
    }
    return check;
}

FileCheck checkDataFile(const QString &path)
{
    FileCheck check;
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    // lstat looks at the link itself, whose owner matters below. A missing file leaves the result
    // at None.
    if (::lstat(name.constData(), &st) != 0)
        return check;
    if (S_ISLNK(st.st_mode)) {
        if (st.st_uid != ::geteuid()) {
            check.problem = FileCheck::Problem::ForeignLink;
            check.who = userName(st.st_uid);
            return check;
        }
        // A link to a file still to be made is followed when it is made.
        if (::stat(name.constData(), &st) != 0)
            return check;
    }
    // A folder cannot hold anyone up: opening it fails at once, and each
    // file's own error path says so.
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        check.problem = FileCheck::Problem::NotRegular;
    return check;
}

WriteBlock writeBlock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct statvfs fs = {};
    if (::statvfs(name.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return WriteBlock::ReadOnlyFileSystem;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    int flags = 0;
    // A file that cannot be opened, or a file system without these flags, leaves this false, and
    // the answer falls back to Permissions.
    const bool immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL);
    if (fd >= 0)
        ::close(fd);
    return immutable ? WriteBlock::Immutable : WriteBlock::Permissions;
}

} // namespace platform
