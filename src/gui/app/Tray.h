// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

#include <functional>

namespace app {

// The program's own icon, drawn for the tray and the desktop at 16 to 48 pixels.
QIcon programIcon();

// Replaces the desktop's answer to whether it offers a system tray (for
// tests); an empty probe asks the desktop again.
void setTrayProbe(std::function<bool()> probe);

} // namespace app
