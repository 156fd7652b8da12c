// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace Module1 {

// The program file that the autostart entry and the desktop launcher start:
// the running program unless set (an empty path brings that back).
QString programFile();
void setProgramFile(const QString &path);
// Whether the program file lies in the install prefix's bin folder (a test
// may name another; empty brings back the built-in one).
bool runsInstalled();
void setInstalledFolder(const QString &path);
// Whether this start came from the autostart entry (its --autostart): only
// such a start stays hidden in the tray.
void setStartedAtLogon(bool started);
bool startedAtLogon();
// The program file's name without its extension; the name of both entries.
QString programBaseName();

// Sets autoStart to 1 when the autostart entry exists, else 0.
void CheckStartupShortcut(qint16 &autoStart);
// Writes the autostart entry unless a sound one exists (one naming a missing
// program, or this program without --autostart, is written again);
// autoStart becomes 1.
void CreateStartupShortcut(qint16 &autoStart);
// Deletes an existing autostart entry; autoStart becomes 0.
void DeleteStartupShortcut(qint16 &autoStart);
enum class DesktopShortcut {
    Written,
    NoDesktopKnown,  // no home folder is known
    NoDesktopFolder, // the ~/Desktop fallback is missing: no desktop shows it
    NotWritten       // the folder could not be made, or the file not written
};
// Writes (or rewrites) the launcher on the desktop, making the desktop's
// folder first when user-dirs.dirs names one that is missing. path tells
// where the launcher goes.
DesktopShortcut CreateDesktopShortcut(QString *path = nullptr);

} // namespace Module1
