// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class wexli;

namespace app {

// Adds the export of the notes and reminders to the tray menu, before the
// entry before. Its caption follows the interface language.
void addExportEntry(wexli *window, QMenu *menu, QAction *before);

// Asks for the folder to export into; empty when the user cancels. A test
// may answer instead (an empty function brings the folder dialog back).
using FolderChooser = std::function<QString(QWidget *parent, const QString &caption)>;
void setExportFolderChooser(FolderChooser chooser);

} // namespace app
