// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class wexli;

namespace app {

// Adds "restore a day" to the tray menu, before the entry before. Its caption
// follows the interface language.
void addRestoreEntry(wexli *window, QMenu *menu, QAction *before);

// Asks which of days (yyyy-MM-dd, newest first) to go back to; empty when the
// user cancels. A test may answer instead (an empty function brings the
// dialog back).
using DayChooser = std::function<QString(QWidget *parent, const QString &prompt, const QStringList &days)>;
void setRestoreDayChooser(DayChooser chooser);

// Starts the program again (its own file, the same environment) with
// --restore day; false when it could not be started.
bool startOnDay(const QString &day);

} // namespace app
