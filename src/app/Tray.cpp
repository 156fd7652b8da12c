/*
 * Hides and shows the main window without a tray icon; exit sets exitRequested first because
 * close() handles its event immediately.
 */
#include "app/wexli.h"

void wexli::minimize_to_tray()
{
    hide();
}

void wexli::removeTrayIcon() {}

bool wexli::trayAvailable() const
{
    return false;
}

void wexli::mnuRestore_Click()
{
    if (!isVisible())
        show();
}

void wexli::mnuUkryj_Click()
{
    minimize_to_tray();
}

void wexli::mnuExit_Click()
{
    exitRequested = true;
    close();
}
