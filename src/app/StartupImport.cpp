/*
 * Answers each import request with NotNeeded, whatever the arguments are.
 */
#include "app/StartupImport.h"

ImportOutcome importAccessNotes(QWidget *, const QString &)
{
    return ImportOutcome::NotNeeded;
}
