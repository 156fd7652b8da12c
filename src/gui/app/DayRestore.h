// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace app {

// Puts the backup of a day (typed as yyyy-MM-dd) in place at start-up, while
// the program holds the data folder's lock and nothing has the files open,
// and says how it went. False when nothing was restored: the start then
// ends, so that the user can pick another day.
bool restoreAtStart(const QString &dataFolder, const QString &dayText, bool polish);
// Why a restore asked of a second start cannot run: the running copy has the files open.
QString restoreWhileRunningText(bool polish);

} // namespace app
