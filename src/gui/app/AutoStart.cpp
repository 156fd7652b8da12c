// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/AutoStart.h"
#include "gui/app/wexli.h"

#include "core/common/Captions.h"
#include "core/common/CommandLine.h"
#include "gui/platform/DesktopShell.h"
#include "gui/platform/MessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>

namespace DesktopShell = platform::DesktopShell;

#ifndef WEXLI_APP_ID
#define WEXLI_APP_ID "io.github.wexli.Wexli"
#endif
#ifndef WEXLI_INSTALL_BINDIR
#define WEXLI_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace Module1 {

namespace {

// Handed out by reference, so setProgramFile() writes through the same accessor that programFile()
// reads. An empty path means that nothing is set, which is why no separate flag is kept.
QString &programFileOverride()
{
    static QString path;
    return path;
}

QString &installedFolderOverride()
{
    static QString path;
    return path;
}

// False until setStartedAtLogon() is called. The value lives for the whole process and is not
// stored anywhere.
bool &atLogon()
{
    static bool started = false;
    return started;
}

QString entryName()
{
    return programBaseName() + QStringLiteral(".desktop");
}

// Gives an empty path when no autostart folder is known. The three startup functions below test
// for that before they touch the disk, since otherwise the entry name would stand alone as a path
// relative to the current folder.
QString startupEntryPath()
{
    const QString folder = DesktopShell::autostartFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + entryName();
}

// Shared by launcher() and writeEntry(): the size under which the icon is looked up has to be the
// size under which it is installed.
constexpr int iconSize = 48;

// Installed, the entries name the program and its icon as the menu entry
// does, so they outlive any folder; elsewhere the file itself.
DesktopShell::Launcher launcher(bool startAtLogon)
{
    const QFileInfo program(programFile());
    DesktopShell::Launcher l;
    l.name = programBaseName();
    if (runsInstalled()) {
        // A bare file name, so starting it relies on the program being found on the search path.
        // No working folder is set in this case.
        l.program = program.fileName();
        l.icon = QStringLiteral(WEXLI_APP_ID);
    } else {
        // An absolute path, because whoever reads the entry does not start from this program's
        // current folder.
        l.program = program.absoluteFilePath();
        l.workingFolder = program.absolutePath();
        l.icon = DesktopShell::iconPath(programBaseName(), iconSize);
    }
    // Only the autostart entry carries this argument; the desktop launcher has none and so makes
    // an ordinary start. outdated() later looks for the same word.
    if (startAtLogon)
        l.arguments = {common::atLogonOption};
    l.comment = common::caption("Notatki i przypomnienia", "Notes and reminders");
    l.categories = QStringLiteral("Office;Calendar;");
    return l;
}

// The icon goes into the user's icon theme only once an entry refers to it.
bool writeEntry(const QString &path, bool executable, bool startAtLogon)
{
    // The entry decides the result. Nothing is installed when it could not be written, and an icon
    // that cannot be opened afterwards still leaves the result true.
    if (!DesktopShell::writeEntry(path, launcher(startAtLogon), executable))
        return false;
    QFile icon(QStringLiteral(":/wexli-48.png"));
    if (!runsInstalled() && icon.open(QIODevice::ReadOnly))
        DesktopShell::installIcon(programBaseName(), iconSize, icon.readAll());
    return true;
}

// An entry there that should be written again: it names a program that is
// gone, or names this one without the logon argument (older versions).
bool outdated(const QString &entry)
{
    // The first word is the program and the rest are its arguments.
    const QStringList words = DesktopShell::execWords(DesktopShell::entryValue(entry, QStringLiteral("Exec")));
    // The empty test has to come first, because first() must not be called on an empty list. An
    // entry without a usable Exec value therefore counts as outdated too.
    if (words.isEmpty() || !DesktopShell::programExists(words.first()))
        return true;
    // Only file names are compared, so this program in another folder still counts as ours. An
    // Exec of "/opt/a/wexli" without the logon argument is outdated when the running file is
    // called wexli, while an existing program of another name is left alone.
    const bool ours = QFileInfo(words.first()).fileName() == QFileInfo(programFile()).fileName();
    return ours && !words.contains(common::atLogonOption);
}

} // namespace

QString programFile()
{
    // Unless a path is set, this asks Qt for the running file, which needs the application object
    // to exist already.
    const QString &set = programFileOverride();
    return set.isEmpty() ? QCoreApplication::applicationFilePath() : set;
}

void setProgramFile(const QString &path)
{
    programFileOverride() = path;
}

void setInstalledFolder(const QString &path)
{
    installedFolderOverride() = path;
}

bool runsInstalled()
{
    const QString &set = installedFolderOverride();
    // The canonical path has symbolic links resolved and is empty when the folder does not exist.
    // Both sides of the comparison below are canonical, so a linked prefix still matches.
    const QString bin = QFileInfo(set.isEmpty() ? QStringLiteral(WEXLI_INSTALL_BINDIR) : set).canonicalFilePath();
    // Without the empty test, a missing bin folder and a missing program file would both give an
    // empty path and compare as equal.
    return !bin.isEmpty() && QFileInfo(programFile()).canonicalPath() == bin;
}

void setStartedAtLogon(bool started)
{
    atLogon() = started;
}

bool startedAtLogon()
{
    return atLogon();
}

QString programBaseName()
{
    const QFileInfo info(programFile());
    // Cuts at the last dot only: "wexli-1.2.bin" gives "wexli-1.2". A name such as ".wexli" leaves
    // nothing before the dot, and then the whole file name is used so that the entries never get
    // an empty name.
    const QString base = info.completeBaseName();
    return base.isEmpty() ? info.fileName() : base;
}

void CheckStartupShortcut(qint16 &autoStart)
{
    const QString path = startupEntryPath();
    // Only existence counts here; an entry that outdated() would reject still gives 1.
    autoStart = !path.isEmpty() && QFileInfo::exists(path) ? 1 : 0;
}

void CreateStartupShortcut(qint16 &autoStart)
{
    const QString path = startupEntryPath();
    // The order matters: outdated() reads the entry, so it is asked only about a file that exists.
    if (path.isEmpty() || (QFileInfo::exists(path) && !outdated(path)))
        return;
    // A fresh home has no autostart folder yet.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    // Not marked executable, but with the logon argument. The flag changes only after the write
    // succeeded, so a failure does not claim an entry that is not there.
    if (writeEntry(path, false, true))
        autoStart = 1;
}

void DeleteStartupShortcut(qint16 &autoStart)
{
    const QString path = startupEntryPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // A file that cannot be removed leaves the flag as it was.
    if (QFile::remove(path))
        autoStart = 0;
}

DesktopShortcut CreateDesktopShortcut(QString *path)
{
    const DesktopShell::DesktopFolder desktop = DesktopShell::desktop();
    // Uses the same file name as the autostart entry, in another folder. The path is handed out
    // before the checks that can fail, so that the caller can name it in an error message.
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
    // The launcher is marked executable and has no logon argument, the opposite of the autostart
    // entry on both counts.
    return writeEntry(entry, true, false) ? DesktopShortcut::Written : DesktopShortcut::NotWritten;
}

} // namespace Module1

void wexli::Auto_Click()
{
    // isHidden() tells whether the panel itself was hidden, whatever the state of the window
    // around it, so the toggle does not depend on the window being on screen.
    AutoA->setHidden(!AutoA->isHidden());
    focusTeksty();
}

void wexli::CheckA_Click()
{
    // Ticking the box changes nothing on disk; the choice is read when okA is clicked.
    focusTeksty();
}

void wexli::okA_Click()
{
    // The flag is passed by reference, so the saved state follows what really happened on disk and
    // not the tick.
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
    // Only the message about a missing folder uses this, and in that case the entry path is not
    // empty.
    const QString folder = QFileInfo(entry).absolutePath();
    QString message;
    switch (result) {
    // The message stays empty on success, and then no box is shown.
    case Module1::DesktopShortcut::Written: break;
    case Module1::DesktopShortcut::NoDesktopKnown:
        message = common::caption("Nie można zapisać skrótu: nie wiadomo, gdzie jest pulpit.",
                                  "The shortcut cannot be written: the desktop folder is not known.");
        break;
    case Module1::DesktopShortcut::NoDesktopFolder:
        // Both values go into one arg() call, which replaces the markers in a single pass. A path
        // that happens to contain "%2" is thus kept as it is, which two chained calls would not
        // ensure.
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
