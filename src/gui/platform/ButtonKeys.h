// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Makes Enter and Return press the focused button in every window of the
// program, as Space does. Qt gives Enter to a button only in a dialog, whose
// own buttons keep their handling; check boxes keep Space alone. Installed
// once for the application; later calls do nothing.
void pressButtonsOnEnter();

} // namespace platform
