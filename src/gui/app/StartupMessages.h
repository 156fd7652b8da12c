#pragma once

#include "core/platform/FileSafety.h"

#include <QString>

// The texts of start-up's refusals that come before the settings are read,
// in the language polish names.
namespace app::startupText {

QString folder(const platform::FolderCheck &check, const QString &folder, bool polish);
QString file(const platform::FileCheck &check, const QString &path, bool polish);

} // namespace app::startupText
