// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace common {

// What the program was asked to do on its command line. Parsing needs no
// display; only Start opens windows.
struct CommandLine {
    enum class Action {
        Start,   // the windows (also with --data-dir or --autostart)
        Help,    // print the options, exit 0
        Version, // print the version, exit 0
        Export,  // write the notes and reminders into exportFolder, exit 0 or 1
        Usage,   // a wrong command line: print error and the options, exit 2
    };
    Action action = Action::Start;
    QString dataFolder;   // --data-dir: used as WEXLI_DATA_DIR; empty when not given
    QString exportFolder; // --export
    QString restoreDay;   // --restore: the backup day to go back to; null when not given
    bool atLogon = false; // --autostart: started by the autostart entry
    QString error;        // what was wrong, for Usage

    // arguments as main() gets them, the program first. Qt's own window
    // options (-platform, -display, -style, -session …) are left for
    // QApplication.
    static CommandLine parse(const QStringList &arguments);
    static CommandLine parse(int argc, char **argv);

    // The option list as --help prints it, for program (its file name).
    static QString helpText(const QString &program);
    static QString versionText();
};

// The argument the autostart entry passes.
inline const QString atLogonOption = QStringLiteral("--autostart");

} // namespace common
