// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"

#include "core/notes/Outline.h"
#include "core/notes/Queries.h"
#include "gui/platform/MessageBox.h"

#include <QLineEdit>
#include <QListWidget>

using namespace notes;

// Gives the selected entry of a level the name in its edit box. Only the
// row and the list entry change; keys, children and selection stay.
void wexli::zmien_Click(int index)
{
    if (index < 1 || index > 3)
        return;
    const int position = listIndex(index);
    const QString name = trimBlanks(Text[index]->text());
    setEntryText(index, name);
    if (name.isEmpty()) {
        platform::MessageBox::show(this, emptyNameMessage());
        Text[index]->setFocus();
        return;
    }
    try {
        int nameColumn = MainColumn::name;
        if (index == 1) {
            notka.setRecordSource(Query::mainSubjects);
        } else if (index == 2) {
            notka.setRecordSource(Query::withKey(Query::secondaryOf, currentMainId));
            nameColumn = SecondaryColumn::name;
        } else {
            notka.setRecordSource(Query::withKey(Query::descriptionsOf, currentSecondaryId));
            nameColumn = DescriptionColumn::name;
        }
        notka.refresh();
        notka.moveFirst();
        notka.move(position);
        notka.setField(nameColumn, name);
        notka.update();
        if (QListWidgetItem *item = List[index]->item(position))
            item->setText(name);
        List[index]->setFocus();
    } catch (const platform::DbError &e) {
        platform::MessageBox::show(this, e.message());
    }
}
