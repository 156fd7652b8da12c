/*
 * Stores the language checkbox in the in-memory settings as 1 or 0.
 */
#include "app/wexli.h"

#include "common/Module1.h"

#include <QCheckBox>

void wexli::tekstyAnPol() {}

void wexli::jezyk_Click()
{
    Module1::settings.language = jezyk->isChecked() ? 1 : 0;
    tekstyAnPol();
}
