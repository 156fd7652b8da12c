// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"

#include "core/notes/Outline.h"
#include "core/notes/Queries.h"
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

// Moves the cursor to the row at a list position: the first row, then on.
void goToPosition(platform::Cursor &cursor, int position)
{
    cursor.moveFirst();
    cursor.move(position);
}

} // namespace

void wexli::List_Click(int index)
{
    try {
        switch (index) {
        case 1: selectMain(); break;
        case 2: selectSecondary(); break;
        case 3: selectDescription(); break;
        default: break;
        }
    } catch (const platform::DbError &e) {
        platform::MessageBox::show(this, e.message());
    }
}

void wexli::selectMain()
{
    notka.setRecordSource(Query::mainSubjects);
    notka.refresh();
    goToPosition(notka, listIndex(1));
    currentMainId = notka.field(MainColumn::key).toLongLong();

    notka.setRecordSource(Query::withKey(Query::secondaryOf, currentMainId));
    notka.refresh();
    fillList(2, SecondaryColumn::name);
    notka.moveFirst(); // fails for a main subject without secondary subjects
    setEntryText(1, List[1]->item(listIndex(1))->text());
    currentSecondaryId = notka.field(SecondaryColumn::key).toLongLong();
    setListIndex(2, 0);
}

void wexli::selectSecondary()
{
    notka.setRecordSource(Query::withKey(Query::secondaryOf, currentMainId));
    notka.refresh();
    goToPosition(notka, listIndex(2));
    currentSecondaryId = notka.field(SecondaryColumn::key).toLongLong();

    notka.setRecordSource(Query::withKey(Query::descriptionsOf, currentSecondaryId));
    notka.refresh();
    notka.moveFirst(); // fails for a secondary subject without descriptions
    fillList(3, DescriptionColumn::name);
    notka.moveFirst();
    currentDescriptionId = notka.field(DescriptionColumn::key).toLongLong();
    teksty->colorAll(noteTextColor);
    setEntryText(2, List[2]->item(listIndex(2))->text());
    if (autoSelectDescription)
        setListIndex(3, 0);
}

void wexli::selectDescription()
{
    notka.setRecordSource(Query::withKey(Query::descriptionsOf, currentSecondaryId));
    notka.refresh();
    goToPosition(notka, listIndex(3));
    currentDescriptionId = notka.field(DescriptionColumn::key).toLongLong();
    setEntryText(3, List[3]->item(listIndex(3))->text());
    teksty->setText(notka.field(DescriptionColumn::text).toString());
    m_shownDescriptionId = currentDescriptionId;
    teksty->colorAll(noteTextColor);
}

bool wexli::List_KeyDown(int index, int key)
{
    if (index < 1 || index > 3)
        return false;
    QListWidget *list = List[index];
    const int last = list->count() - 1;
    switch (key) {
    case Qt::Key_Right: List[index == 3 ? 1 : index + 1]->setFocus(); return true;
    case Qt::Key_Left: List[index == 1 ? 3 : index - 1]->setFocus(); return true;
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

void wexli::setListIndex(int index, int position)
{
    QListWidget *list = List[index];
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

int wexli::listIndex(int index) const
{
    // The current row: a mouse press makes a row current before it selects
    // it, and the selection handling runs in between.
    return List[index]->currentRow();
}

void wexli::fillList(int index, int nameColumn)
{
    QListWidget *list = List[index];
    ProgramSelection guard(m_inSelection);
    // One-line entries: without this the view measures every entry's text
    // when it lays out, which costs more than reading the rows.
    list->setUniformItemSizes(true);
    // Read before the old entries go, so that a failing read leaves them.
    const QStringList names = notka.texts(nameColumn);
    list->clear();
    list->addItems(names);
    // A list view makes its first row current when it gains the focus with
    // no current row; that would load an entry on a mere focus move.
    list->setCurrentIndex(QModelIndex());
}

void wexli::removeFromList(int index, int position)
{
    ProgramSelection guard(m_inSelection);
    delete List[index]->takeItem(position);
}

void wexli::setEntryText(int index, const QString &name)
{
    // A name is never cut: a line edit keeps 32767 characters by default.
    Text[index]->setMaxLength(std::numeric_limits<int>::max());
    Text[index]->setText(name);
    Text[index]->setCursorPosition(0);
}
