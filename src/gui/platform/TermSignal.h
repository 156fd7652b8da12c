// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

namespace platform {

// Runs handler on the event loop when the process is asked to end (SIGTERM,
// as at the end of a desktop session; SIGHUP, as when its terminal goes; or
// SIGINT), so it can save and quit.
void onTerminate(QObject *context, std::function<void()> handler);

} // namespace platform
