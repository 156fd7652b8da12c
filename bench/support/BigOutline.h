#pragma once

#include <QString>

namespace bench {

// The shape of a generated outline: mains x secondaries x descriptions, each
// description with a note text of about noteBytes characters.
struct OutlineShape {
    int mains = 10;
    int secondaries = 10;     // per main subject
    int descriptions = 1000;  // per secondary subject
    int noteBytes = 1024;
    bool polish = true;       // Polish letters in names and notes; else ASCII only
};

// Writes a new notes database of that shape at path, replacing what is there.
void makeOutline(const QString &path, const OutlineShape &shape);

} // namespace bench
