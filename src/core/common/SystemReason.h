// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace common {

// Why the system refused a file operation, from its error number (errno),
// in the interface language, as the end of a sentence without its full stop.
// The system's own texts follow the process locale, not the interface.
QString systemReason(int error, bool polish);
QString systemReason(int error);

} // namespace common

namespace platform::backup {
struct Failure;
}

namespace common {

// Why a day's backup was not made, naming the file or folder, in the
// interface language, as the end of a sentence without its full stop.
QString backupReason(const platform::backup::Failure &failure, bool polish);
QString backupReason(const platform::backup::Failure &failure);

} // namespace common
