/*
 * Defines usun_Click with an empty body; its index is ignored.
 */
#include "app/wexli.h"

void wexli::usun_Click(int)
{
}
