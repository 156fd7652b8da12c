// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/CommandLine.h"

#include <QString>

namespace exporting {

// The data folder as a start of the program finds it; nothing is created.
QString dataFolder();

// Does what a command line asks that needs no windows (--help, --version,
// --export, a wrong command line), printing to stdout or stderr; gives the
// exit status. Needs a QCoreApplication.
int runWithoutWindows(const common::CommandLine &line);

} // namespace exporting
