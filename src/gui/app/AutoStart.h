#pragma once

#include <QString>

namespace Module1 {

// The program file that the autostart entry and the desktop launcher start:
// the running program unless set (an empty path brings that back).
QString programFile();
void setProgramFile(const QString &path);
// The program file's name without its extension; the name of both entries.
QString programBaseName();

// Sets autoStart to 1 when the autostart entry exists, else 0.
void CheckStartupShortcut();
// Writes the autostart entry unless one exists; autoStart becomes 1.
void CreateStartupShortcut();
// Deletes an existing autostart entry; autoStart becomes 0.
void DeleteStartupShortcut();
// Writes (or rewrites) the launcher on the desktop.
void CreateDesktopShortcut();

} // namespace Module1
