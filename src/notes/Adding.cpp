/*
 * Stores new outline entries in the database and shows them in the three lists. dodaj_Click checks
 * the name and hands it to the method for its level, which inserts the row and then its children,
 * each under the key of the row before. The shared recordset notka is pointed at a new query for
 * each level, so a key has to be read into currentMainId or currentSecondaryId before the next
 * setRecordSource. Selections and the note text follow once the rows are stored.
 */
#include "app/wexli.h"

#include "common/DateText.h"
#include "notes/Outline.h"
#include "notes/Queries.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/RichTextView.h"

#include <QLineEdit>
#include <QListWidget>

using namespace notes;

// Adds an entry named by Text(index) under the current parent, with a child
// at each level below, and selects the new entries.
void wexli::dodaj_Click(int index)
{
    if (index < 1 || index > 3)
        return;
    const QString name = trimBlanks(Text[index]->text());
    // The trimmed name goes back into the field, so a name of blanks alone leaves it empty and
    // emptyNameEnding shows its message.
    setEntryText(index, name);
    if (name.isEmpty()) {
        emptyNameEnding(index);
        return;
    }
    try {
        if (index == 1)
            addMain(name);
        else if (index == 2)
            addSecondary(name);
        else
            addDescription(name);
    } catch (const platform::DbError &e) {
        // The main level tells what went wrong; the lower levels end quietly.
        if (index == 1)
            platform::MessageBox::show(this, e.message());
        else
            emptyNameEnding(index);
        return;
    }
    List[index]->setFocus();
}

void wexli::emptyNameEnding(int index)
{
    // Also reached after a database error at levels 2 and 3. The field then still holds the name,
    // so no message appears and only the focus moves.
    if (Text[index]->text().isEmpty())
        platform::MessageBox::show(this, emptyNameMessage());
    Text[index]->setFocus();
}

void wexli::addMain(const QString &name)
{
    notka.setRecordSource(Query::mainSubjects);
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("nazwa1"), name);
    notka.update();
    appendToList(1, name);
    // The newest main subject is the last row in key order.
    notka.moveFirst();
    // move counts from the first row: with 4 entries in the list, the new one included, it goes 3
    // rows on to the fourth. This needs the list and the table to hold the same number of rows.
    notka.move(List[1]->count() - 1);
    currentMainId = notka.field(0).toInt();

    notka.setRecordSource(Query::withKey(Query::secondaryJoined, currentMainId));
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("IdentyfikatorListy1"), currentMainId);
    // The children take the parent's name plus their level: "Praca" gets "Praca2" here and
    // "Praca3" below.
    notka.setField(QStringLiteral("nazwa2"), name + QLatin1Char('2'));
    notka.update();
    // Field 0 is read straight after the update and becomes the parent key of the description
    // added next.
    currentSecondaryId = notka.field(0).toInt();

    notka.setRecordSource(Query::withKey(Query::descriptionsJoined, currentSecondaryId));
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("IdentyfikatorListy2"), currentSecondaryId);
    notka.setField(QStringLiteral("nazwa3"), name + QLatin1Char('3'));
    notka.setField(QStringLiteral("Tekst"), common::dateStamp());
    notka.update();

    teksty->setText(common::dateStamp());
    // Each setListIndex also runs List_Click, so the levels are selected from the top down. On an
    // empty list count() - 1 is -1, which selects no row.
    setListIndex(1, List[1]->count() - 1);
    setListIndex(2, List[2]->count() - 1);
    setListIndex(3, List[3]->count() - 1);
    setEntryText(2, name + QLatin1Char('2'));
    setEntryText(3, name + QLatin1Char('3'));
}

void wexli::addSecondary(const QString &name)
{
    teksty->setText(QString());
    // The new entry goes under currentMainId, which must already hold the key of the chosen main
    // subject.
    notka.setRecordSource(Query::withKey(Query::secondaryJoined, currentMainId));
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("IdentyfikatorListy1"), currentMainId);
    notka.setField(QStringLiteral("nazwa2"), name);
    notka.update();
    appendToList(2, name);
    currentSecondaryId = notka.field(0).toInt();

    notka.setRecordSource(Query::withKey(Query::descriptionsJoined, currentSecondaryId));
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("IdentyfikatorListy2"), currentSecondaryId);
    notka.setField(QStringLiteral("nazwa3"), name + QLatin1Char('3'));
    notka.setField(QStringLiteral("Tekst"), common::dateStamp());
    notka.update();

    setEntryText(3, name + QLatin1Char('3'));
    teksty->setText(common::dateStamp());
    setListIndex(2, List[2]->count() - 1);
    setListIndex(3, List[3]->count() - 1);
}

void wexli::addDescription(const QString &name)
{
    teksty->setText(QString());
    notka.setRecordSource(Query::withKey(Query::descriptionsJoined, currentSecondaryId));
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("IdentyfikatorListy2"), currentSecondaryId);
    notka.setField(QStringLiteral("nazwa3"), name);
    notka.setField(QStringLiteral("Tekst"), common::dateStamp());
    notka.update();
    appendToList(3, name);

    setListIndex(3, List[3]->count() - 1);
    // Set after the selection, since setListIndex calls List_Click, and before colorAll, which
    // colours just the text present at that moment.
    teksty->setText(common::dateStamp());
    teksty->colorAll(noteTextColor);
    zapisztekst_Click(0);
    // colorAll leaves the caret at the start. One past the length is clamped by setSelStart, so
    // the caret lands at the end.
    teksty->setSelStart(teksty->length() + 1);
}
