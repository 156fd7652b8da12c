#include "gui/app/AutoStart.h"
#include "gui/app/wexli.h"

#include "core/common/Captions.h"
#include "gui/platform/DesktopShell.h"
#include "gui/platform/MessageBox.h"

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

void CheckStartupShortcut(qint16 &autoStart)
{
    const QString path = startupEntryPath();
    autoStart = !path.isEmpty() && QFileInfo::exists(path) ? 1 : 0;
}

void CreateStartupShortcut(qint16 &autoStart)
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

void DeleteStartupShortcut(qint16 &autoStart)
{
    const QString path = startupEntryPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (QFile::remove(path))
        autoStart = 0;
}

DesktopShortcut CreateDesktopShortcut(QString *path)
{
    const DesktopShell::DesktopFolder desktop = DesktopShell::desktop();
    const QString entry = desktop.path.isEmpty() ? QString() : desktop.path + u'/' + entryName();
    if (path)
        *path = entry;
    if (entry.isEmpty())
        return DesktopShortcut::NoDesktopKnown;
    if (!QFileInfo(desktop.path).isDir()) {
        if (!desktop.configured)
            return DesktopShortcut::NoDesktopFolder;
        if (!QDir().mkpath(desktop.path))
            return DesktopShortcut::NotWritten;
    }
    return writeEntry(entry, true) ? DesktopShortcut::Written : DesktopShortcut::NotWritten;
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
        Module1::CreateStartupShortcut(m_state.autoStart);
    else
        Module1::DeleteStartupShortcut(m_state.autoStart);
    focusTeksty();
}

void wexli::Skrot_Click()
{
    QString entry;
    const Module1::DesktopShortcut result = Module1::CreateDesktopShortcut(&entry);
    const QString folder = QFileInfo(entry).absolutePath();
    QString message;
    switch (result) {
    case Module1::DesktopShortcut::Written: break;
    case Module1::DesktopShortcut::NoDesktopKnown:
        message = common::caption("Nie można zapisać skrótu: nie wiadomo, gdzie jest pulpit.",
                                  "The shortcut cannot be written: the desktop folder is not known.");
        break;
    case Module1::DesktopShortcut::NoDesktopFolder:
        message = common::caption("Nie można zapisać skrótu w pliku %1: folder %2 nie istnieje.",
                                  "The shortcut cannot be written to %1: the folder %2 does not exist.")
                      .arg(entry, folder);
        break;
    case Module1::DesktopShortcut::NotWritten:
        message =
            common::caption("Nie można zapisać skrótu w pliku %1.", "The shortcut cannot be written to %1.").arg(entry);
        break;
    }
    if (!message.isEmpty())
        platform::MessageBox::show(this, message);
    focusTeksty();
}

void wexli::zamA_Click()
{
    AutoA->hide();
    focusTeksty();
}
