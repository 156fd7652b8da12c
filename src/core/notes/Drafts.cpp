// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/Drafts.h"

#include "core/platform/Clock.h"
#include "core/platform/Transaction.h"

#include <sqlite3.h>

namespace notes {

namespace {

qint64 nowSeconds()
{
    return platform::Clock::now().toSecsSinceEpoch();
}

// Relies on the column order id, description_key, tekst, written_at, which both selects in this
// file keep. The sign of the key is split off here: -7 becomes key 7 with open set, so callers see
// the plain key.
Draft draftOf(sqlite3_stmt *stmt)
{
    Draft d;
    d.id = sqlite3_column_int64(stmt, 0);
    const qint64 key = sqlite3_column_int64(stmt, 1);
    d.open = key < 0;
    d.descriptionKey = d.open ? -key : key;
    d.text = platform::Database::columnValue(stmt, 2).toString();
    d.writtenAt = QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(stmt, 3));
    return d;
}

QList<Draft> readDrafts(const platform::Database &db, const QString &sql, const QVariantList &params)
{
    platform::Statement stmt = db.prepare(sql);
    platform::Database::bind(stmt.get(), params);
    QList<Draft> out;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        out << draftOf(stmt.get());
    // The loop also stops on an error; without this check a list broken off halfway would pass for
    // a complete one.
    if (rc != SQLITE_DONE)
        throw platform::DbError(db.lastError(), db.lastErrorCode());
    return out;
}

} // namespace

// As before any write of this connection, the cursors read the rest of
// their rows first, so that they keep their rows and positions across it.
qint64 writeOpenDraft(const platform::Database &db, qint64 draftId, qint64 descriptionKey, const QString &text)
{
    db.completeReads();
    if (draftId > 0) {
        // Writes the negated key whatever the row held before, which is what opens a settled draft
        // again.
        db.exec(QStringLiteral("update note_drafts set description_key = ?, tekst = ?, written_at = ? where id = ?"),
                {-descriptionKey, text, nowSeconds(), draftId});
        // No changed row means that the draft was deleted in the meantime; the text then goes into
        // a new row below instead of being lost.
        if (sqlite3_changes(db.handle()) > 0)
            return draftId;
    }
    // The insert and the removal of the oldest drafts are committed together.
    platform::Transaction transaction(db);
    db.exec(QStringLiteral("insert into note_drafts (description_key, tekst, written_at) values (?, ?, ?)"),
            {-descriptionKey, text, nowSeconds()});
    const qint64 id = sqlite3_last_insert_rowid(db.handle());
    // Both signs count towards the limit. With ids 1 to 10 present and 11 just inserted, the inner
    // select keeps 11 down to 2 and row 1 goes.
    db.exec(QStringLiteral("delete from note_drafts where description_key in (?1, -?1) and id not in "
                           "(select id from note_drafts where description_key in (?1, -?1) order by id desc limit ?2)"),
            {descriptionKey, keptDrafts});
    transaction.commit();
    return id;
}

void settleDraft(const platform::Database &db, qint64 draftId)
{
    if (draftId <= 0)
        return;
    db.completeReads();
    // The condition on the sign makes a second call harmless: -7 becomes 7 and stays 7, where a
    // bare negation would open the draft again.
    db.exec(QStringLiteral("update note_drafts set description_key = -description_key where id = ? and "
                           "description_key < 0"),
            {draftId});
}

void discardDraft(const platform::Database &db, qint64 draftId)
{
    if (draftId <= 0)
        return;
    db.completeReads();
    db.exec(QStringLiteral("delete from note_drafts where id = ?"), {draftId});
}

// Must run before this run writes an open draft of its own, because the update settles every
// negative key. With open rows 5 and 9, row 9 is returned and both are settled.
std::optional<Draft> takeLeftOpenDraft(const platform::Database &db)
{
    const QList<Draft> open = readDrafts(
        db,
        QStringLiteral("select id, description_key, tekst, written_at from note_drafts where description_key < 0 "
                       "order by id desc limit 1"),
        {});
    if (open.isEmpty())
        return std::nullopt;
    db.completeReads();
    db.exec(QStringLiteral("update note_drafts set description_key = -description_key where description_key < 0"));
    // The copy was read before the update, so its open flag is brought in line with the row by
    // hand.
    Draft d = open.first();
    d.open = false;
    return d;
}

QList<Draft> draftsOf(const platform::Database &db, qint64 descriptionKey)
{
    return readDrafts(db,
                      QStringLiteral("select id, description_key, tekst, written_at from note_drafts where "
                                     "description_key in (?1, -?1) order by id desc"),
                      {descriptionKey});
}

// An open draft goes too. If its typing continues, writeOpenDraft finds no row for the old id and
// inserts a new one.
void eraseDrafts(const platform::Database &db, qint64 descriptionKey)
{
    db.completeReads();
    db.exec(QStringLiteral("delete from note_drafts where description_key in (?1, -?1)"), {descriptionKey});
}

} // namespace notes
