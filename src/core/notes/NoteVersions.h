// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/Database.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The earlier texts of each note: the versions a save or a removal replaced
// (kept as Schema.h says), and the drafts of typing that was never saved.
namespace notes::versions {

// Keeps the stored note of a description as a version, copied inside the
// file; after the note is replaced, prune drops the versions past what is
// kept. Both run in the caller's transaction, in that order: the pages the
// copy and the new note take are then those freed before, which need no
// journal, and the pages freed now wait for the next save. Throw DbError.
void keep(const platform::Database &db, qint64 descriptionKey);
void prune(const platform::Database &db, qint64 descriptionKey);

struct Earlier {
    enum class Kind { Version, Draft };
    Kind kind = Kind::Version;
    qint64 id = 0;
    QDateTime at;
    QString preview; // the first characters, on one line
};

// The versions and drafts of a description, the newest first. Throws DbError.
QList<Earlier> earlier(const platform::Database &db, qint64 descriptionKey);
// The whole text of one; empty when it is gone. Throws DbError.
QString text(const platform::Database &db, const Earlier &which);

} // namespace notes::versions
