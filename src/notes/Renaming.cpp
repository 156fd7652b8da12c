/*
 * Defines zmien_Click with an empty body; its index is ignored.
 */
#include "app/wexli.h"

void wexli::zmien_Click(int)
{
}
