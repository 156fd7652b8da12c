#include "gui/app/wexli.h"

#include "core/notes/Outline.h"
#include "core/notes/Queries.h"

#include <QLineEdit>
#include <QListWidget>

using namespace notes;

// Deletes the current entry of a level with everything under it, selects a
// neighbour, and refills an emptied level with a replacement entry. Every
// step runs on its own: a failing step is skipped without a message.
void wexli::usun_Click(int index)
{
    if (index < 1 || index > 3)
        return;
    // Only what the user sees selected is deleted: with no selection the
    // current key may name an entry of another subject.
    if (listIndex(index) < 0)
        return;
    if (trimBlanks(Text[1]->text()).isEmpty())
        setEntryText(1, QStringLiteral("notka"));
    // One commit for the whole cascade instead of one per row.
    platform::Transaction commit(database());
    if (index == 1)
        deleteMain();
    else if (index == 2)
        deleteSecondary();
    else
        deleteDescription();
    List[index]->setFocus();
}

void wexli::deleteRowOf(const QString &query, qint64 key)
{
    try {
        notka.setRecordSource(Query::withKey(query, key));
        notka.refresh();
        notka.deleteRow();
    } catch (const platform::DbError &) {
    }
}

void wexli::deleteMain()
{
    const qint64 mainId = currentMainId;
    const int position = listIndex(1);

    // Each loop below runs at most as many times as its cursor had rows when
    // it started, and stops at the first move that fails: a cursor that
    // cannot move would never reach its end.
    int secondaries = 0;
    try {
        notka2.setRecordSource(Query::withKey(Query::secondaryOf, mainId));
        notka2.refresh();
        secondaries = notka2.recordCount();
        notka2.moveFirst();
    } catch (const platform::DbError &) {
    }
    for (int i = 0; i < secondaries && !notka2.atEnd(); ++i) {
        bool haveKey = false;
        qint64 secondaryId = 0;
        try {
            secondaryId = notka2.field(SecondaryColumn::key).toLongLong();
            haveKey = true;
        } catch (const platform::DbError &) {
        }
        if (haveKey) {
            int descriptions = 0;
            try {
                notka.setRecordSource(Query::withKey(Query::descriptionsOf, secondaryId));
                notka.refresh();
                descriptions = notka.recordCount();
                notka.moveFirst();
            } catch (const platform::DbError &) {
            }
            for (int j = 0; j < descriptions && !notka.atEnd(); ++j) {
                try {
                    notka.deleteRow();
                } catch (const platform::DbError &) {
                }
                try {
                    notka.moveNext();
                } catch (const platform::DbError &) {
                    break;
                }
            }
            deleteRowOf(Query::secondaryById, secondaryId);
        }
        try {
            notka2.moveNext();
        } catch (const platform::DbError &) {
            break;
        }
    }
    deleteRowOf(Query::mainById, mainId);

    removeFromList(1, position);
    const int count = List[1]->count();
    if (count == 0) {
        setEntryText(1, QStringLiteral("notka"));
        dodaj_Click(1);
        setListIndex(1, 0);
    } else {
        setListIndex(1, position < count - 1 ? position : count - 1);
    }
}

void wexli::deleteSecondary()
{
    const qint64 secondaryId = currentSecondaryId;
    // Delete the descriptions until a fresh result holds none. Each round
    // walks the whole result once (running the query again for every row
    // takes a minute on a subject of 5,000 descriptions). A failing query or
    // a round that deletes nothing ends the loop, and there are never more
    // rounds than rows at the start.
    int roundsLeft = -1;
    while (true) {
        int descriptions = 0;
        try {
            notka.setRecordSource(Query::withKey(Query::descriptionsOfOneBlank, secondaryId));
            notka.refresh();
            descriptions = notka.recordCount();
            if (descriptions > 0)
                notka.moveFirst();
        } catch (const platform::DbError &) {
            break;
        }
        if (descriptions == 0)
            break;
        if (roundsLeft < 0)
            roundsLeft = descriptions;
        if (roundsLeft-- == 0)
            break;
        bool progress = false;
        for (int j = 0; j < descriptions && !notka.atEnd(); ++j) {
            try {
                notka.deleteRow();
                progress = true;
            } catch (const platform::DbError &) {
            }
            try {
                notka.moveNext();
            } catch (const platform::DbError &) {
                break;
            }
        }
        if (!progress)
            break;
    }
    deleteRowOf(Query::secondaryById, secondaryId);

    const int position = listIndex(2);
    const int count = List[2]->count();
    const int next = position < count - 1 ? position : count - 2;
    removeFromList(2, position);
    setListIndex(2, next);
    if (List[2]->count() == 0) {
        setEntryText(2, Text[1]->text() + QLatin1Char('2'));
        dodaj_Click(2);
    }
}

void wexli::deleteDescription()
{
    deleteRowOf(Query::descriptionById, currentDescriptionId);

    const int position = listIndex(3);
    const int count = List[3]->count();
    const int next = position < count - 1 ? position : count - 2;
    removeFromList(3, position);
    setListIndex(3, next);
    if (List[3]->count() == 0) {
        setEntryText(3, Text[1]->text() + QLatin1Char('3'));
        dodaj_Click(3);
    }
}
