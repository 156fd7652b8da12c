// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/DataDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Chooses the folder for the data files, creates it when missing, and makes single empty files
// with owner-only rights. dataFolder takes its path from dataFolderPath, which changes nothing on
// disk, and then has the folder made. Permissions are set only on a folder created by that call,
// so an existing folder keeps its mode.
void ensurePrivateFolder(const QString &path)
{
    QDir dir(path);
    if (!dir.exists() && QDir().mkpath(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QString dataFolderPath(const QString &programFolder, const QStringList &dataFiles)
{
    const QString fromEnv = qEnvironmentVariable("WEXLI_DATA_DIR");
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    for (const QString &name : dataFiles)
        if (QFile::exists(QDir(programFolder).filePath(name)))
            return QDir(programFolder).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString dataFolder(const QString &programFolder, const QStringList &dataFiles)
{
    const QString path = dataFolderPath(programFolder, dataFiles);
    // The program's own folder exists already.
    ensurePrivateFolder(path);
    return path;
}

bool createPrivateFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the call fail when the name exists, so no existing file is touched; mode 0600
    // applies from the moment of creation.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace platform
