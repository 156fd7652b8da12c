// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

class QWidget;

namespace platform {

// The design's system colours for every role and state, so that nothing of
// a desktop's palette (a dark one, say) shows through a window.
QPalette designPalette();

// Gives a window and every control and window it holds now the design
// palette under the colours they set themselves, and makes it the
// program's palette, which what Qt makes later (context menus, tool tips)
// takes.
void useDesignPalette(QWidget *window);

} // namespace platform
