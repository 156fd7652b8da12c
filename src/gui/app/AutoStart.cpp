#include "gui/app/AutoStart.h"
#include "gui/app/wexli.h"

#include "core/common/Module1.h"
#include "gui/platform/DesktopShell.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>

namespace DesktopShell = platform::DesktopShell;

namespace Module1 {

namespace {

QString &programFileOverride()
{
    static QString path;
    return path;
}

QString entryName()
{
    return programBaseName() + QStringLiteral(".desktop");
}

QString startupEntryPath()
{
    const QString folder = DesktopShell::autostartFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + entryName();
}

constexpr int iconSize = 48;

DesktopShell::Launcher launcher()
{
    const QFileInfo program(programFile());
    return {programBaseName(), program.absoluteFilePath(), program.absolutePath(),
            DesktopShell::iconPath(programBaseName(), iconSize)};
}

// The icon goes into the user's icon theme only once an entry refers to it.
bool writeEntry(const QString &path, bool executable)
{
    if (!DesktopShell::writeEntry(path, launcher(), executable))
        return false;
    QFile icon(QStringLiteral(":/wexli-48.png"));
    if (icon.open(QIODevice::ReadOnly))
        DesktopShell::installIcon(programBaseName(), iconSize, icon.readAll());
    return true;
}

} // namespace

QString programFile()
{
    const QString &set = programFileOverride();
    return set.isEmpty() ? QCoreApplication::applicationFilePath() : set;
}

void setProgramFile(const QString &path)
{
    programFileOverride() = path;
}

QString programBaseName()
{
    const QFileInfo info(programFile());
    const QString base = info.completeBaseName();
    return base.isEmpty() ? info.fileName() : base;
}

void CheckStartupShortcut()
{
    const QString path = startupEntryPath();
    autoStart = !path.isEmpty() && QFileInfo::exists(path) ? 1 : 0;
}

void CreateStartupShortcut()
{
    const QString path = startupEntryPath();
    if (path.isEmpty() || QFileInfo::exists(path))
        return;
    // A fresh home has no autostart folder yet.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    if (writeEntry(path, false))
        autoStart = 1;
}

void DeleteStartupShortcut()
{
    const QString path = startupEntryPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (QFile::remove(path))
        autoStart = 0;
}

void CreateDesktopShortcut()
{
    const QString folder = DesktopShell::desktopFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    writeEntry(folder + u'/' + entryName(), true);
}

} // namespace Module1

void wexli::Auto_Click()
{
    AutoA->setHidden(!AutoA->isHidden());
    focusTeksty();
}

void wexli::CheckA_Click()
{
    focusTeksty();
}

void wexli::okA_Click()
{
    if (CheckA->isChecked())
        Module1::CreateStartupShortcut();
    else
        Module1::DeleteStartupShortcut();
    focusTeksty();
}

void wexli::Skrot_Click()
{
    Module1::CreateDesktopShortcut();
    focusTeksty();
}

void wexli::zamA_Click()
{
    AutoA->hide();
    focusTeksty();
}
