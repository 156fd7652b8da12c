/*
 * Gives the calendar's alert timer a handler that does nothing.
 */
#include "calendar/Form1.h"

void Form1::Timer2_Timer() {}
