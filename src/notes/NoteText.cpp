/*
 * Defines zapisztekst_Click, which addDescription calls, with an empty body.
 */
#include "app/wexli.h"

void wexli::zapisztekst_Click(int)
{
}
