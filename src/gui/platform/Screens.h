// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>

namespace platform {

// A window's top-left corner moved, when needed, so that a window of the
// given size lies on the screen nearest to it. A place that is on a screen
// is returned unchanged.
QPoint onNearestScreen(const QPoint &topLeft, const QSize &size);

} // namespace platform
