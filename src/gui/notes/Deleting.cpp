// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlinePanel.h"

#include "core/notes/WriteFailure.h"
#include "gui/platform/MessageBox.h"

#include <QLineEdit>
#include <QListWidget>

using namespace notes;

// Deletes the current entry of a level with everything under it, selects a
// neighbour, and refills an emptied level with a replacement entry. When the
// file refuses any of the rows nothing is deleted, the lists stay as they
// were and a message says why.
void OutlinePanel::usun_Click(int index)
{
    if (index < 1 || index > 3)
        return;
    // Only what the user sees selected is deleted: with no selection the
    // current key may name an entry of another subject.
    const int position = listIndex(index);
    if (position < 0)
        return;
    if (const auto failure = m_outline.remove(index)) {
        platform::MessageBox::show(m_window, nothingDeletedMessage(failureReason(*failure)));
        c.List[index]->setFocus();
        return;
    }

    // An emptied level gets a replacement entry, named after Text(1).
    if (trimBlanks(c.Text[1]->text()).isEmpty())
        setEntryText(1, Outline::replacementName(1, QString()));
    removeFromList(index, position);
    const int next = Outline::positionAfterRemove(position, c.List[index]->count());
    if (next >= 0) {
        setListIndex(index, next);
    } else {
        setListIndex(index, -1);
        setEntryText(index, Outline::replacementName(index, c.Text[1]->text()));
        dodaj_Click(index);
        if (index == 1)
            setListIndex(1, 0);
    }
    c.List[index]->setFocus();
}
