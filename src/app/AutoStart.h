#pragma once

namespace Module1 {
// Sets autoStart to 1 when the autostart entry exists, else 0.
void CheckStartupShortcut();
void CreateStartupShortcut();
void DeleteStartupShortcut();
void CreateDesktopShortcut();
} // namespace Module1
