// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/UrlOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

namespace platform::UrlOpener {

namespace {

bool isLauncher(const QString &path, const QMimeType &type)
{
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)
        || type.inherits(QStringLiteral("application/x-desktop"));
}

// Types that desktops with Wine or Java installed run when they are opened,
// whatever the file's permissions.
bool isHandedToAnInterpreter(const QMimeType &type)
{
    for (const char *name : {"application/x-ms-dos-executable", "application/x-msdownload", "application/x-msi",
                             "application/x-ms-shortcut", "application/x-java-archive"})
        if (type.inherits(QString::fromLatin1(name)))
            return true;
    return false;
}

} // namespace

FileTarget fileTarget(const QUrl &url)
{
    FileTarget t;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
        t.kind = FileKind::OtherComputer;
        t.path = QStringLiteral("//") + host + url.path(QUrl::FullyDecoded);
        return t;
    }
    const QString written = url.path(QUrl::FullyDecoded);
    if (!written.startsWith(QLatin1Char('/'))) {
        t.kind = FileKind::Relative;
        t.path = written;
        return t;
    }
    t.path = QDir::cleanPath(written);
    QFileInfo info(t.path);
    const bool exists = info.exists();
    if (exists) {
        const QString real = info.canonicalFilePath();
        if (!real.isEmpty())
            t.path = real;
        info = QFileInfo(t.path);
    }
    if (exists && info.isDir()) {
        t.kind = FileKind::Openable;
    } else if (exists && !info.isFile()) {
        t.kind = FileKind::Special;
    } else {
        const QMimeType type = exists ? QMimeDatabase().mimeTypeForFile(info) : QMimeType();
        if (isLauncher(t.path, type))
            t.kind = FileKind::Launcher;
        else if (exists && (info.isExecutable() || isHandedToAnInterpreter(type)))
            t.kind = FileKind::Program;
        else
            t.kind = FileKind::Openable;
    }
    if (t.kind == FileKind::Openable) {
        t.url = QUrl::fromLocalFile(t.path);
        if (url.hasQuery())
            t.url.setQuery(url.query(QUrl::FullyEncoded), QUrl::TolerantMode);
        if (url.hasFragment())
            t.url.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::TolerantMode);
    }
    return t;
}

bool open(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid())
        return false;
    if (url.isLocalFile()) {
        const FileTarget t = fileTarget(url);
        return t.kind == FileKind::Openable && QDesktopServices::openUrl(t.url);
    }
    return QDesktopServices::openUrl(url);
}

} // namespace platform::UrlOpener
