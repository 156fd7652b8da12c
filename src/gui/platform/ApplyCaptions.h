// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/CaptionTable.h"

#include <span>

class QObject;

namespace platform {

// Writes each row's text of the language into the named control of window
// (the window itself for an empty name); a name window lacks is skipped.
void applyCaptions(QObject *window, std::span<const common::Caption> rows, bool polish);

} // namespace platform
