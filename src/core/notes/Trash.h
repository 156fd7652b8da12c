// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/Database.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The trash of the outline: what a delete took, kept in the notes database
// until it is restored or erased for good.
namespace notes::trash {

// How long a deleted entry stays before the start-up erases it.
constexpr int keptDays = 30;

struct Entry {
    qint64 id = 0;
    int level = 0;     // 1 main subject, 2 secondary subject, 3 description
    QStringList place; // the names from the main subject down to the entry
    QDateTime deletedAt;
};

// Keeps the entry of a level (a key of lista1, lista2 or lista3) with every
// row under it in the trash, as they are now, copied inside the file. Runs in
// the caller's transaction, before the rows are deleted. Throws DbError.
void keep(const platform::Database &db, int level, qint64 key);

// Set while rows whose text was just copied elsewhere in the file are
// deleted or overwritten (a delete into the trash, a save that kept the old
// note as a version): their pages are freed without being overwritten, as
// the text lives on in the copy. Erasing for good overwrites every free page.
// Without secure deletion in the connection nothing changes.
class CopiedElsewhere final {
public:
    explicit CopiedElsewhere(const platform::Database &db);
    ~CopiedElsewhere();
    CopiedElsewhere(const CopiedElsewhere &) = delete;
    CopiedElsewhere &operator=(const CopiedElsewhere &) = delete;

private:
    const platform::Database &m_db;
    QByteArray m_mode;
};

// The entries in the trash, the newest first. Throws DbError.
QList<Entry> entries(const platform::Database &db);

// What a restore brought back, for the window to select.
struct Restored {
    qint64 mainKey = 0;
    qint64 secondaryKey = 0;
    qint64 descriptionKey = 0;
};

// Puts an entry back with everything under it, under the same keys when
// they are free. A parent that is in the trash as well comes back first,
// with what it took; a parent that is nowhere is made anew under its old
// key, named as the outline names a replacement entry. One transaction.
// Throws DbError.
Restored restore(const platform::Database &db, qint64 id);

// Erases for good: every entry, or those deleted before a moment; with them
// the versions and drafts of their descriptions. Their pages are
// overwritten, and so is every free page of the file, which may still hold
// what a delete moved into the trash. Throws DbError.
void empty(const platform::Database &db);
void eraseDeletedBefore(const platform::Database &db, const QDateTime &moment);

} // namespace notes::trash
