// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"

#include "core/common/DateText.h"
#include "core/notes/Outline.h"
#include "core/notes/Queries.h"
#include "core/notes/WriteFailure.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/RichTextView.h"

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
        // The main level tells the engine's text; the lower levels say what
        // was not stored and why. The typed name stays in its box either way.
        if (index == 1) {
            platform::MessageBox::show(this, e.message());
        } else {
            platform::MessageBox::show(this, entryNotAddedMessage(name, failureReason(*database(), e)));
            Text[index]->setFocus();
        }
        return;
    }
    List[index]->setFocus();
}

void wexli::emptyNameEnding(int index)
{
    if (Text[index]->text().isEmpty())
        platform::MessageBox::show(this, emptyNameMessage());
    Text[index]->setFocus();
}

// Writes one row through notka's query for the level: the main subjects,
// or the parent's joined rows, which store into the first-named table.
void wexli::writeMainRow(const QString &name)
{
    notka.setRecordSource(Query::mainSubjects);
    notka.refresh();
    notka.addNew();
    notka.setField(MainColumn::nazwa1, name);
    notka.update();
}

void wexli::writeSecondaryRow(qint64 mainId, const QString &name)
{
    notka.setRecordSource(Query::withKey(Query::secondaryJoined, mainId));
    notka.refresh();
    notka.addNew();
    notka.setField(SecondaryColumn::IdentyfikatorListy1, mainId);
    notka.setField(SecondaryColumn::nazwa2, name);
    notka.update();
}

void wexli::writeDescriptionRow(qint64 secondaryId, const QString &name, const QString &text)
{
    notka.setRecordSource(Query::withKey(Query::descriptionsJoined, secondaryId));
    notka.refresh();
    notka.addNew();
    notka.setField(DescriptionColumn::IdentyfikatorListy2, secondaryId);
    notka.setField(DescriptionColumn::nazwa3, name);
    notka.setField(DescriptionColumn::Tekst, text);
    notka.update();
}

// Each add shows its level's rows as the file holds them, read again after
// the write: the list may have held another subject's entries after a
// failed selection, or missed rows another program added.
void wexli::addMain(const QString &name)
{
    writeMainRow(name);
    // The row just written is notka's current row.
    currentMainId = notka.field(MainColumn::key).toLongLong();
    notka.setRecordSource(Query::mainSubjects);
    notka.refresh();
    fillList(1, MainColumn::name);

    writeSecondaryRow(currentMainId, name + QLatin1Char('2'));
    currentSecondaryId = notka.field(SecondaryColumn::key).toLongLong();

    writeDescriptionRow(currentSecondaryId, name + QLatin1Char('3'), common::dateStamp());

    teksty->setText(common::dateStamp());
    setListIndex(1, List[1]->count() - 1);
    setListIndex(2, List[2]->count() - 1);
    setListIndex(3, List[3]->count() - 1);
    setEntryText(2, name + QLatin1Char('2'));
    setEntryText(3, name + QLatin1Char('3'));
}

void wexli::addSecondary(const QString &name)
{
    teksty->setText(QString());
    writeSecondaryRow(currentMainId, name);
    currentSecondaryId = notka.field(SecondaryColumn::key).toLongLong();
    notka.setRecordSource(Query::withKey(Query::secondaryOf, currentMainId));
    notka.refresh();
    fillList(2, SecondaryColumn::name);

    writeDescriptionRow(currentSecondaryId, name + QLatin1Char('3'), common::dateStamp());

    setEntryText(3, name + QLatin1Char('3'));
    teksty->setText(common::dateStamp());
    setListIndex(2, List[2]->count() - 1);
    setListIndex(3, List[3]->count() - 1);
}

void wexli::addDescription(const QString &name)
{
    teksty->setText(QString());
    writeDescriptionRow(currentSecondaryId, name, common::dateStamp());
    notka.setRecordSource(Query::withKey(Query::descriptionsOf, currentSecondaryId));
    notka.refresh();
    fillList(3, DescriptionColumn::name);

    setListIndex(3, List[3]->count() - 1);
    teksty->setText(common::dateStamp());
    teksty->colorAll(noteTextColor);
    zapisztekst_Click(0);
    teksty->setSelStart(teksty->length() + 1);
}
