// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

enum class ImportOutcome {
    NotNeeded, // no wexli.mdb, or wexli.db already there
    Imported,  // wexli.db was made from wexli.mdb
    Failed,    // reported to the user; the program ends
};

// At start-up: brings the notes of an Access wexli.mdb from the Windows
// version into a new wexli.db when the data folder holds the first and not
// the second.
ImportOutcome importAccessNotes(QWidget *parent, const QString &dataFolder);
