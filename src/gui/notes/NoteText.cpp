#include "gui/app/wexli.h"

#include "core/common/DateText.h"
#include "core/notes/Queries.h"
#include "gui/platform/RichTextView.h"

using namespace notes;

// Index 0 stores the shown text into the selected description; index 1
// replaces it, and the shown text, by a date stamp. Any failure ends the
// handler silently; the text in teksty stays as it is.
void wexli::zapisztekst_Click(int index)
{
    try {
        const int position = listIndex(3);
        // The descriptions are read again rather than taken from whatever
        // notka last held: after a rename notka holds another level's rows,
        // and the save would fail without a word.
        notka.setRecordSource(Query::withKey(Query::descriptionsOf, currentSecondaryId));
        notka.refresh();
        notka.moveFirst();
        notka.move(position);
        // Never write one note's text into another description.
        if (notka.field(DescriptionColumn::key).toLongLong() != m_shownDescriptionId)
            return;
        if (index == 0) {
            notka.setField(DescriptionColumn::text, teksty->storedText());
        } else {
            notka.setField(DescriptionColumn::text, common::dateStamp());
            teksty->setText(common::dateStamp());
        }
        notka.update();
        focusTeksty();
    } catch (const platform::DbError &) {
    }
}
