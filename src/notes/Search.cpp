/*
 * Clears textSearchContinues when Text1 loses focus, and descriptionSearchContinues when Text2
 * does.
 */
#include "app/wexli.h"

void wexli::SzukajOpis_Click()
{
}

void wexli::SzukajTekst_Click()
{
}

void wexli::Text1_LostFocus()
{
    textSearchContinues = false;
}

void wexli::Text2_LostFocus()
{
    descriptionSearchContinues = false;
}

void wexli::wybieraj()
{
}

void wexli::zaznacz()
{
}
