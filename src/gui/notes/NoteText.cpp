// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlinePanel.h"

#include "core/notes/WriteFailure.h"
#include "gui/notes/DraftKeeper.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/RichTextView.h"

#include <QListWidget>

using namespace notes;

// Index 0 stores the shown text into the selected description; index 1
// replaces it, and the shown text, by a date stamp. With no description
// selected nothing happens. Only a text shown for that description is
// written into it. A write that fails says why and leaves the box, the
// selection and the file as they were, so the user can try again. Either
// clears the description's drafts.
bool OutlinePanel::zapisztekst_Click(int index)
{
    const int position = listIndex(3);
    if (position < 0)
        return false;
    TextChange change;
    if (m_drafts->key() == 0 || m_drafts->key() != m_outline.shownDescriptionId())
        change.outcome = TextChange::Outcome::NoDescription;
    else
        change = index == 0 ? m_outline.storeText(position, c.teksty->storedText()) : m_outline.removeText(position);
    if (change.outcome != TextChange::Outcome::Done) {
        const QString reason = change.failure ? failureReason(*change.failure) : descriptionNotFoundReason();
        platform::MessageBox::show(m_window, index == 0 ? textNotSavedMessage(reason) : textNotRemovedMessage(reason));
        return false;
    }
    const qint64 key = m_drafts->key();
    m_drafts->stored();
    // The box shows the stamp once the file holds it.
    if (index == 1)
        showText(change.stamp, key);
    focusTeksty();
    return true;
}
