// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/Console.h"

#include "core/export/Export.h"
#include "core/platform/DataDir.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace exporting {

namespace {

// Carries out the command-line actions that need no windows and turns the outcome into an exit
// status: 0 when done, 1 for a failed export, 2 for a wrong command line. Results go to stdout and
// problems to stderr, so redirected output stays free of messages. An export looks up the data
// folder, hands it to exportNotes with the chosen target, and prints the counts it gets back.
void print(FILE *to, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

// The files whose presence makes the program's own folder the data folder.
const QStringList dataFiles = {QStringLiteral("wexli.db"), QStringLiteral("wexli.dat"), QStringLiteral("kal.dat"),
                               QStringLiteral("wexli.mdb")};

} // namespace

QString dataFolder()
{
    return platform::dataFolderPath(QCoreApplication::applicationDirPath(), dataFiles);
}

int runWithoutWindows(const common::CommandLine &line)
{
    using Action = common::CommandLine::Action;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    switch (line.action) {
    case Action::Help: print(stdout, common::CommandLine::helpText(program)); return 0;
    case Action::Version: print(stdout, common::CommandLine::versionText()); return 0;
    case Action::Usage:
        print(stderr,
              program + QStringLiteral(": ") + line.error + QStringLiteral("\n\n")
                  + common::CommandLine::helpText(program));
        return 2;
    case Action::Export: break;
    // A normal start has nothing to do here, so it returns before the data folder is looked up.
    case Action::Start: return 0;
    }
    const QString folder = dataFolder();
    const ExportResult result = exportNotes(folder, line.exportFolder);
    if (!result.ok) {
        print(stderr, program + QStringLiteral(": ") + result.error(false) + u'\n');
        return 1;
    }
    // Each arg() fills the lowest marker left, so the four counts must come before the folders,
    // although %5 stands first in the text. Coming last also keeps a "%1" in a folder name from
    // being filled.
    print(stdout,
          QStringLiteral("Exported from %5 into %6: main subjects %1, secondary subjects %2, "
                         "descriptions %3, reminders %4.\n")
              .arg(result.mains)
              .arg(result.secondaries)
              .arg(result.descriptions)
              .arg(result.reminders)
              .arg(folder, line.exportFolder));
    // Reminders left out do not make the export fail; the status stays 0.
    if (result.unreadableReminders > 0)
        print(stderr,
              QStringLiteral("%1 reminders were left out: their stored date cannot be read.\n")
                  .arg(result.unreadableReminders));
    return 0;
}

} // namespace exporting
