/*
 * Chooses the folder for the data files, creating it where the environment variable or the
 * per-user location names it, and makes new files private from the start.
 */
#include "core/platform/DataDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

void ensurePrivateFolder(const QString &path)
{
    QDir dir(path);
    // Only a folder made here is restricted to its owner; an existing one keeps its permissions.
    if (!dir.exists() && QDir().mkpath(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QString dataFolder(const QString &programFolder, const QStringList &dataFiles)
{
    const QString fromEnv = qEnvironmentVariable("WEXLI_DATA_DIR");
    if (!fromEnv.isEmpty()) {
        const QString path = QDir(fromEnv).absolutePath();
        ensurePrivateFolder(path);
        return path;
    }
    for (const QString &name : dataFiles)
        if (QFile::exists(QDir(programFolder).filePath(name)))
            return QDir(programFolder).absolutePath();
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ensurePrivateFolder(path);
    return path;
}

bool createPrivateFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the open fail when the name exists, so existing content is left alone, and
    // false covers that case too.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace platform
