// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlinePanel.h"

#include "gui/platform/MessageBox.h"
#include "gui/platform/RichTextView.h"

#include <QLineEdit>
#include <QListWidget>

#include <limits>

using namespace notes;

namespace {

// Marks list changes made by the program, so that the list's own
// currentRowChanged does not run a selection handler a second time.
class ProgramSelection {
public:
    explicit ProgramSelection(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~ProgramSelection() { m_flag = m_old; }
    ProgramSelection(const ProgramSelection &) = delete;
    ProgramSelection &operator=(const ProgramSelection &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

} // namespace

void OutlinePanel::List_Click(int index)
{
    switch (index) {
    case 1: selectMain(); break;
    case 2: selectSecondary(); break;
    case 3: selectDescription(); break;
    default: break;
    }
}

// Selecting an entry shows its children and selects the first of them, down
// to a description, whose note text is shown. A step that fails says why and
// leaves what the steps before it showed.
void OutlinePanel::selectMain()
{
    const MainSelection selected = m_outline.selectMain(listIndex(1));
    if (selected.secondaryNames)
        fillList(2, *selected.secondaryNames);
    if (selected.failure) {
        platform::MessageBox::show(m_window, notReadMessage(failureReason(*selected.failure)));
        return;
    }
    setEntryText(1, c.List[1]->item(listIndex(1))->text());
    setListIndex(2, 0);
}

void OutlinePanel::selectSecondary()
{
    const SecondarySelection selected = m_outline.selectSecondary(listIndex(2));
    if (selected.descriptionNames)
        fillList(3, *selected.descriptionNames);
    if (selected.failure) {
        platform::MessageBox::show(m_window, notReadMessage(failureReason(*selected.failure)));
        return;
    }
    c.teksty->colorAll(noteTextColor);
    setEntryText(2, c.List[2]->item(listIndex(2))->text());
    if (autoSelectDescription)
        setListIndex(3, 0);
}

void OutlinePanel::selectDescription()
{
    const DescriptionSelection selected = m_outline.selectDescription(listIndex(3));
    if (selected.found)
        setEntryText(3, c.List[3]->item(listIndex(3))->text());
    if (selected.text) {
        showText(*selected.text, m_outline.shownDescriptionId());
        c.teksty->colorAll(noteTextColor);
    }
    if (selected.failure)
        platform::MessageBox::show(m_window, notReadMessage(failureReason(*selected.failure)));
}

bool OutlinePanel::List_KeyDown(int index, int key)
{
    if (index < 1 || index > 3)
        return false;
    QListWidget *list = c.List[index];
    const int last = list->count() - 1;
    switch (key) {
    case Qt::Key_Right: c.List[index == 3 ? 1 : index + 1]->setFocus(); return true;
    case Qt::Key_Left: c.List[index == 1 ? 3 : index - 1]->setFocus(); return true;
    case Qt::Key_Down:
        if (last >= 0 && listIndex(index) == last) {
            setListIndex(index, 0);
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (last >= 0 && listIndex(index) == 0) {
            setListIndex(index, last);
            return true;
        }
        return false;
    default: return false;
    }
}

void OutlinePanel::setListIndex(int index, int position)
{
    QListWidget *list = c.List[index];
    if (position < 0 || position >= list->count()) {
        // Clearing the selection loads nothing; the view's own
        // setCurrentIndex also keeps a later focus-in from picking a row.
        ProgramSelection guard(m_inSelection);
        list->setCurrentIndex(QModelIndex());
        return;
    }
    {
        ProgramSelection guard(m_inSelection);
        list->setCurrentRow(position);
    }
    List_Click(index);
}

int OutlinePanel::listIndex(int index) const
{
    // The current row: a mouse press makes a row current before it selects
    // it, and the selection handling runs in between.
    return c.List[index]->currentRow();
}

void OutlinePanel::fillList(int index, const QStringList &names)
{
    QListWidget *list = c.List[index];
    ProgramSelection guard(m_inSelection);
    // One-line entries: without this the view measures every entry's text
    // when it lays out, which costs more than reading the rows.
    list->setUniformItemSizes(true);
    list->clear();
    list->addItems(names);
    // A list view makes its first row current when it gains the focus with
    // no current row; that would load an entry on a mere focus move.
    list->setCurrentIndex(QModelIndex());
}

void OutlinePanel::removeFromList(int index, int position)
{
    ProgramSelection guard(m_inSelection);
    delete c.List[index]->takeItem(position);
}

void OutlinePanel::setEntryText(int index, const QString &name)
{
    // A name is never cut: a line edit keeps 32767 characters by default.
    c.Text[index]->setMaxLength(std::numeric_limits<int>::max());
    c.Text[index]->setText(name);
    c.Text[index]->setCursorPosition(0);
}
