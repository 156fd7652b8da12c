/*
 * Reports autostart as absent by storing 0; the shortcut functions and the related click handlers
 * have no effect.
 */
#include "app/AutoStart.h"
#include "app/wexli.h"

#include "common/Module1.h"

namespace Module1 {
void CheckStartupShortcut()
{
    autoStart = 0;
}
void CreateStartupShortcut() {}
void DeleteStartupShortcut() {}
void CreateDesktopShortcut() {}
} // namespace Module1

void wexli::Auto_Click() {}
void wexli::CheckA_Click() {}
void wexli::okA_Click() {}
void wexli::Skrot_Click() {}
void wexli::zamA_Click() {}
