// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"

#include "core/common/DateText.h"
#include "core/notes/Queries.h"
#include "core/notes/WriteFailure.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/RichTextView.h"

#include <QListWidget>

using namespace notes;

// Index 0 stores the shown text into the selected description; index 1
// replaces it, and the shown text, by a date stamp. With no description
// selected nothing happens. A write that fails says why and leaves the box,
// the selection and the file as they were, so the user can try again.
void wexli::zapisztekst_Click(int index)
{
    const int position = listIndex(3);
    if (position < 0)
        return;
    const QString stamp = common::dateStamp();
    try {
        // The descriptions are read again rather than taken from whatever
        // notka last held: after a rename notka holds another level's rows,
        // and the save would fail without a word.
        notka.setRecordSource(Query::withKey(Query::descriptionsOf, currentSecondaryId));
        notka.refresh();
        // Never write one note's text into another description.
        bool found = !notka.atEnd();
        if (found) {
            notka.moveFirst();
            notka.move(position);
            found = !notka.atEnd();
        }
        if (!found || notka.field(DescriptionColumn::key).toLongLong() != m_shownDescriptionId) {
            platform::MessageBox::show(this,
                                       index == 0 ? textNotSavedMessage(descriptionNotFoundReason())
                                                  : textNotRemovedMessage(descriptionNotFoundReason()));
            return;
        }
        notka.setField(DescriptionColumn::text, index == 0 ? teksty->storedText() : stamp);
        notka.update();
    } catch (const platform::DbError &e) {
        const QString reason = failureReason(*database(), e);
        platform::MessageBox::show(this, index == 0 ? textNotSavedMessage(reason) : textNotRemovedMessage(reason));
        return;
    }
    // The box shows the stamp once the file holds it.
    if (index == 1)
        teksty->setText(stamp);
    focusTeksty();
}
