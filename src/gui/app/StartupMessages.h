// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/FileSafety.h"
#include "core/platform/SingleInstance.h"

#include <QString>

// The texts of start-up's refusals that come before the settings are read,
// in the language polish names.
namespace app::startupText {

QString folder(const platform::FolderCheck &check, const QString &folder, bool polish);
QString file(const platform::FileCheck &check, const QString &path, bool polish);
// Why the lock could not be taken, when no running copy holds it.
QString lock(const platform::SingleInstance &lock, bool polish);
// A copy holds the lock but does not answer a second start.
QString notAnswering(const QString &folder, bool polish);

} // namespace app::startupText
