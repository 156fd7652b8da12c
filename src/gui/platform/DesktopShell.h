// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The freedesktop side of a desktop: autostart entries, desktop launchers,
// the user's icon theme and the taskbar. Knows nothing of what it launches.
namespace DesktopShell {

// A launcher for one program file.
struct Launcher {
    QString name;               // shown to the user
    QString program;            // absolute path of the program file, or a name found on PATH
    QString workingFolder;      // where it starts; empty for none
    QString icon;               // absolute path of an icon file, or an icon theme name; empty for none
    QStringList arguments = {}; // after the program on the Exec line
    QString comment = {};       // a tooltip line; empty for none
    QString categories = {};    // menu categories, e.g. "Office;Calendar;"; empty for none
};

// The words of an Exec value, unquoted as the desktop entry format says
// (%% as %); empty when the quoting is broken.
QStringList execWords(const QString &exec);
// A key's value in the [Desktop Entry] group of an entry file, unescaped;
// null when the file or the key is missing.
QString entryValue(const QString &path, const QString &key);
// Whether the program named by the first Exec word can be started: an
// absolute path to an executable file, or a name found on PATH.
bool programExists(const QString &program);

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart; empty when neither
// an absolute XDG_CONFIG_HOME nor HOME is known.
QString autostartFolder();
// The desktop folder as `xdg-user-dir DESKTOP` names it.
struct DesktopFolder {
    QString path;            // empty when no home folder is known
    bool configured = false; // named in user-dirs.dirs, not the ~/Desktop fallback
};
// XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (an absolute or
// $HOME-relative path), else ~/Desktop.
DesktopFolder desktop();
// desktop().path.
QString desktopFolder();
// $XDG_DATA_HOME (or ~/.local/share); empty when no home folder is known.
QString dataHome();

// One Exec argument as the desktop entry format wants it: quoted when it
// holds a reserved character, with % doubled.
QString execArgument(const QString &argument);
// The text of a desktop entry file for the launcher.
QByteArray entryText(const Launcher &launcher);

// Writes the entry to path (replacing any file there) with the given
// executable bit. False, with nothing half-written, when it cannot.
bool writeEntry(const QString &path, const Launcher &launcher, bool executable);

// Where installIcon puts <name>.png of the given size in the user's icon
// theme; empty when no home folder is known.
QString iconPath(const QString &name, int size);
// Puts a PNG icon there, rewriting it only when it differs. Gives its
// path, or an empty string when it cannot be written.
QString installIcon(const QString &name, int size, const QByteArray &png);

// Whether the window gets a taskbar entry; takes effect at its next
// showing. Does nothing where the window system has no such hint.
void setTaskbarEntry(QWidget *window, bool shown);
// What setTaskbarEntry last asked for (true when never asked).
bool hasTaskbarEntry(const QWidget *window);

} // namespace DesktopShell
} // namespace platform
