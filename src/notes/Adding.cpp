#include "app/wexli.h"

void wexli::dodaj_Click(int)
{
}
