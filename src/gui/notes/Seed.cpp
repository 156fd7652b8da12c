// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"

#include "core/notes/Queries.h"

#include <QListWidget>

// Seeds an empty outline with one entry per level. Failures pass to the caller.
void wexli::dodaj0()
{
    writeMainRow(QStringLiteral("notka"));
    List[1]->insertItem(0, QStringLiteral("notka"));
    notka.moveFirst();
    currentMainId = notka.field(notes::MainColumn::key).toLongLong();

    writeSecondaryRow(currentMainId, QStringLiteral("notka2"));
    List[2]->insertItem(0, QStringLiteral("notka2"));
    currentSecondaryId = notka.field(notes::SecondaryColumn::key).toLongLong();

    writeDescriptionRow(currentSecondaryId, QStringLiteral("notka3"), QString());
    List[3]->insertItem(0, QStringLiteral("notka3"));
}
