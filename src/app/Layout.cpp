#include "app/wexli.h"

#include <QListWidget>

void wexli::Form_Resize()
{
    // Showing the window with nothing selected selects the first main subject.
    if (List[1]->count() > 0 && List[1]->currentRow() < 0 && isVisible()) {
        setListIndex(1, 0);
        List[1]->setFocus();
    }
}
