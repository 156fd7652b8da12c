// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlinePanel.h"

#include "gui/platform/MessageBox.h"

#include <QLineEdit>
#include <QListWidget>

using namespace notes;

// Gives the selected entry of a level the name in its edit box. Only the
// row and the list entry change; keys, children and selection stay.
void OutlinePanel::zmien_Click(int index)
{
    if (index < 1 || index > 3)
        return;
    const int position = listIndex(index);
    const QString name = trimBlanks(c.Text[index]->text());
    setEntryText(index, name);
    if (name.isEmpty()) {
        platform::MessageBox::show(m_window, emptyNameMessage());
        c.Text[index]->setFocus();
        return;
    }
    if (const auto failure = m_outline.rename(index, position, name)) {
        platform::MessageBox::show(m_window, entryNotRenamedMessage(name, failureReason(*failure)));
        return;
    }
    if (QListWidgetItem *item = c.List[index]->item(position))
        item->setText(name);
    c.List[index]->setFocus();
}
