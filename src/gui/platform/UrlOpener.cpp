// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/UrlOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace platform::UrlOpener {

namespace {

// Decides whether an address may go to the desktop and hands it over if so. A file address is
// first sorted by host, characters and form of its path, then by what lies on the disk once links
// are followed. Only the openable kind gets a URL to pass on, built from the resolved path;
// addresses of other schemes go to the desktop as they are.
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
    // Desktops drop a trailing line break and open what is left: a name that
    // does not exist here would reach a program there.
    if (std::any_of(written.cbegin(), written.cend(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
        t.kind = FileKind::Unprintable;
        // The encoded form keeps the character visible, a line break as %0A.
        t.path = url.path(QUrl::FullyEncoded);
        return t;
    }
    if (!written.startsWith(QLatin1Char('/'))) {
        t.kind = FileKind::Relative;
        t.path = written;
        return t;
    }
    t.path = QDir::cleanPath(written);
    QFileInfo info(t.path);
    const bool exists = info.exists();
    if (exists) {
        // The checks below must see the target's name and permissions, not the link's. An empty
        // result keeps the cleaned path.
        const QString real = info.canonicalFilePath();
        if (!real.isEmpty())
            t.path = real;
        info = QFileInfo(t.path);
    }
    // Folders are settled before the execute test, since their execute bit only means they can be
    // entered.
    if (exists && info.isDir()) {
        t.kind = FileKind::Openable;
    } else if (exists && !info.isFile()) {
        t.kind = FileKind::Special;
    } else {
        const QMimeType type = exists ? QMimeDatabase().mimeTypeForFile(info) : QMimeType();
        // The name alone is enough here, so a .desktop path that does not exist is also a
        // launcher.
        if (isLauncher(t.path, type))
            t.kind = FileKind::Launcher;
        else if (exists && (info.isExecutable() || isHandedToAnInterpreter(type)))
            t.kind = FileKind::Program;
        else
            t.kind = FileKind::Openable;
    }
    // For every other kind the URL stays empty.
    if (t.kind == FileKind::Openable)
        t.url = QUrl::fromLocalFile(t.path);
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
