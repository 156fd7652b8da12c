// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlinePanel.h"

#include "core/notes/WriteFailure.h"
#include "gui/platform/MessageBox.h"
#include "gui/platform/RichTextView.h"

#include <QLineEdit>
#include <QListWidget>

using namespace notes;

// Adds an entry named by Text(index) under the current parent, with a child
// at each level below, and selects the new entries.
void OutlinePanel::dodaj_Click(int index)
{
    if (index < 1 || index > 3)
        return;
    const QString name = trimBlanks(c.Text[index]->text());
    setEntryText(index, name);
    if (name.isEmpty()) {
        emptyNameEnding(index);
        return;
    }
    const Added added = index == 1 ? m_outline.addMain(name)
        : index == 2               ? m_outline.addSecondary(name)
                                   : m_outline.addDescription(name);
    if (added.failure) {
        // Nothing was stored: the lists, the selection and the note text
        // stay as they were. Every level says what was not stored and why;
        // the typed name stays in its box.
        platform::MessageBox::show(m_window, entryNotAddedMessage(name, failureReason(*added.failure)));
        if (index > 1)
            c.Text[index]->setFocus();
        return;
    }
    if (added.names)
        fillList(index, *added.names);
    showAdded(index, added, name);
    c.List[index]->setFocus();
}

void OutlinePanel::emptyNameEnding(int index)
{
    if (c.Text[index]->text().isEmpty())
        platform::MessageBox::show(m_window, emptyNameMessage());
    c.Text[index]->setFocus();
}

// Selects the new entries, last in their lists, and shows the new note.
void OutlinePanel::showAdded(int index, const Added &added, const QString &name)
{
    const auto last = [this](int level) { return c.List[level]->count() - 1; };
    if (index == 1) {
        showText(added.stamp, 0);
        setListIndex(1, last(1));
        setListIndex(2, last(2));
        setListIndex(3, last(3));
        setEntryText(2, name + QLatin1Char('2'));
        setEntryText(3, name + QLatin1Char('3'));
    } else if (index == 2) {
        setEntryText(3, name + QLatin1Char('3'));
        showText(added.stamp, 0);
        setListIndex(2, last(2));
        setListIndex(3, last(3));
    } else {
        setListIndex(3, last(3));
        // The new description's own text: the stamp it was stored with.
        showText(added.stamp, m_outline.shownDescriptionId());
        c.teksty->colorAll(noteTextColor);
        zapisztekst_Click(0);
        c.teksty->setSelStart(c.teksty->length() + 1);
    }
}
