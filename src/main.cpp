// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/CommandLine.h"
#include "core/export/Console.h"
#include "core/common/AppState.h"
#include "gui/app/AutoStart.h"
#include "gui/app/Tray.h"
#include "gui/app/TrayRestore.h"
#include "gui/app/wexli.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/TermSignal.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char *argv[])
{
    const common::CommandLine line = common::CommandLine::parse(argc, argv);
    if (!line.dataFolder.isEmpty())
        qputenv("WEXLI_DATA_DIR", QFile::encodeName(line.dataFolder));
    // Help, version and the export run without a display.
    if (line.action != common::CommandLine::Action::Start) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("wexli"));
        return exporting::runWithoutWindows(line);
    }
    Module1::setStartedAtLogon(line.atLogon);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wexli"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The window's places are measured for the small dialog font of the
    // original design; a larger default font would clip the captions.
    QFont font = QApplication::font();
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
    // The program lives on in the tray with every window hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // Files of known sizes: each is decoded only when a size is asked for.
    QApplication::setWindowIcon(app::programIcon());

    common::AppState state;
    QString restartDay;
    int code = 0;
    {
        wexli window(state);
        if (!line.restoreDay.isNull())
            window.setRestoreDay(line.restoreDay);
        if (!window.Form_Load())
            return 0;
        // Ending the session ends the program as its Exit command does, without
        // a box that nobody would answer.
        platform::onTerminate(&window, [&window] {
            platform::MessageBox::setSessionEnding(true);
            window.exitProgram();
        });
        code = app.exec();
        restartDay = window.restartDay();
    }
    // The window has closed the database and given up the lock: the new
    // start can put the day's files in place.
    if (!restartDay.isEmpty() && !app::startOnDay(restartDay)) {
        std::fprintf(stderr, "wexli: the program could not be started again with --restore %s\n",
                     qPrintable(restartDay));
        return 1;
    }
    return code;
}
