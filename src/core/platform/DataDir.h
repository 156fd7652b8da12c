// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The folder that holds the user's data files: $WEXLI_DATA_DIR when set; else
// the program's own folder when it already holds one of dataFiles (a folder
// copied from an older installation); else the per-user data folder. The
// folder is created when missing, readable by its owner only.
QString dataFolder(const QString &programFolder, const QStringList &dataFiles);

// The same folder, found without creating or changing anything.
QString dataFolderPath(const QString &programFolder, const QStringList &dataFiles);

// Creates an empty file readable and writable by its owner only, unless it exists.
bool createPrivateFile(const QString &path);

} // namespace platform
