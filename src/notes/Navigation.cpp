/*
 * Selects list rows from code: m_inSelection is true just while the row changes, and List_Click is
 * called after it is cleared.
 */
#include "app/wexli.h"

#include <QListWidget>

void wexli::List_Click(int)
{
}

bool wexli::List_KeyDown(int, int)
{
    return false;
}

void wexli::setListIndex(int index, int position)
{
    m_inSelection = true;
    List[index]->setCurrentRow(position);
    m_inSelection = false;
    List_Click(index);
}

int wexli::listIndex(int index) const
{
    return List[index]->currentRow();
}
