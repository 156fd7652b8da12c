// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace bench {

// The size of a generated outline: every main subject gets the same number
// of secondary subjects, every secondary subject the same number of
// descriptions, every description a note text of the same size.
struct OutlineShape {
    int mains = 1;
    int secondaries = 1;  // under each main subject
    int descriptions = 1; // under each secondary subject
    int textBytes = 200;  // UTF-8 bytes of each note text
    bool polish = true;   // Polish letters in names and texts, else ASCII only
};

// Writes the outline into a new notes database at path (created with the
// program's schema), in one transaction. Keys are generated in order: main
// subjects first to last, each followed by its secondary subjects and their
// descriptions. Throws platform::DbError.
void generateOutline(const QString &path, const OutlineShape &shape);

// A note text of exactly bytes UTF-8 bytes, in lines ending with CR LF;
// seed varies the words so that texts differ.
QByteArray noteText(int bytes, bool polish, int seed);

} // namespace bench
