/*
 * Fills an empty outline with one chain of rows, "notka", "notka2" and "notka3", and puts each
 * name at the top of its list. Each level needs the key of the one above, so the order is fixed.
 */
#include "app/wexli.h"
#include "notes/Queries.h"

#include <QListWidget>

using namespace notes;

// Seeds an empty outline with one entry per level. Failures pass to the caller.
void wexli::dodaj0()
{
    notka.setRecordSource(Query::mainSubjects);
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("nazwa1"), QStringLiteral("notka"));
    notka.update();
    List[1]->insertItem(0, QStringLiteral("notka"));
    // The first row is the new one only because the table was empty before; in a filled table this
    // would pick another subject's key.
    notka.moveFirst();
    currentMainId = notka.field(0).toInt();

    notka.setRecordSource(Query::withKey(Query::secondaryJoined, currentMainId));
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("IdentyfikatorListy1"), currentMainId);
    notka.setField(QStringLiteral("nazwa2"), QStringLiteral("notka2"));
    notka.update();
    List[2]->insertItem(0, QStringLiteral("notka2"));
    currentSecondaryId = notka.field(0).toInt();

    notka.setRecordSource(Query::withKey(Query::descriptionsJoined, currentSecondaryId));
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("IdentyfikatorListy2"), currentSecondaryId);
    notka.setField(QStringLiteral("nazwa3"), QStringLiteral("notka3"));
    notka.setField(QStringLiteral("Tekst"), QString());
    notka.update();
    List[3]->insertItem(0, QStringLiteral("notka3"));
}
