// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/Trash.h"

#include "core/platform/Clock.h"
#include "core/platform/Transaction.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <vector>

namespace notes::trash {

namespace {

using platform::Database;

// Only meaningful straight after an insert on this connection: another insert in between, even
// inside a called function, replaces the value.
qint64 lastRow(const Database &db)
{
    return sqlite3_last_insert_rowid(db.handle());
}

// A query that finds no row gives 0, because an invalid QVariant converts to 0. Callers here use 0
// as "no such key".
qint64 integer(const Database &db, const QString &sql, const QVariantList &params)
{
    return db.scalar(sql, params).toLongLong();
}

// The whole result is read before it is returned, so callers can insert into or delete from the
// same tables while they loop over the keys.
std::vector<qint64> keys(const Database &db, const QString &sql, const QVariantList &params)
{
    platform::Statement stmt = db.prepare(sql);
    Database::bind(stmt.get(), params);
    std::vector<qint64> result;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        result.push_back(sqlite3_column_int64(stmt.get(), 0));
    // The loop also ends on an error, and only SQLITE_DONE means the list is complete. Without
    // this check a failed read would pass for a short list.
    if (rc != SQLITE_DONE)
        throw platform::DbError(db.lastError(), db.lastErrorCode());
    return result;
}

// The rows are copied inside the file: a text of megabytes never passes
// through the program. Names and texts that are missing go in empty.
void copyRows(const Database &db, int level, qint64 key, qint64 id)
{
    // In all three statements the first placeholder is the trash id, written as a constant into
    // each copied row, and the second belongs to the condition put in for %1. This is why every
    // call below binds id before key.
    const QString lista1 = QStringLiteral("insert into trash_lista1 (trash_id, identyfikator, nazwa1) "
                                          "select ?, identyfikator, ifnull(nazwa1, '') from lista1 where %1");
    const QString lista2 = QStringLiteral("insert into trash_lista2 (trash_id, identyfikator, identyfikatorlisty1, "
                                          "nazwa2) select ?, identyfikator, ifnull(identyfikatorlisty1, 0), "
                                          "ifnull(nazwa2, '') from lista2 where %1");
    const QString lista3 = QStringLiteral("insert into trash_lista3 (trash_id, identyfikator, identyfikatorlisty2, "
                                          "nazwa3, tekst) select ?, identyfikator, ifnull(identyfikatorlisty2, 0), "
                                          "ifnull(nazwa3, ''), ifnull(tekst, '') from lista3 where %1");
    if (level == 1) {
        db.exec(lista1.arg(QStringLiteral("identyfikator = ?")), {id, key});
        db.exec(lista2.arg(QStringLiteral("identyfikatorlisty1 = ?")), {id, key});
        // Descriptions carry only their secondary subject's key, so those of a main subject are
        // found through lista2. Its rows must therefore still be in the outline when this runs.
        db.exec(lista3.arg(QStringLiteral("identyfikatorlisty2 in (select identyfikator from lista2 where "
                                          "identyfikatorlisty1 = ?)")),
                {id, key});
    } else if (level == 2) {
        db.exec(lista2.arg(QStringLiteral("identyfikator = ?")), {id, key});
        db.exec(lista3.arg(QStringLiteral("identyfikatorlisty2 = ?")), {id, key});
    } else {
        db.exec(lista3.arg(QStringLiteral("identyfikator = ?")), {id, key});
    }
}

// The name of an entry of a level, from the outline or else from the trash.
QString nameOf(const Database &db, int level, qint64 key)
{
    const QString table = QStringLiteral("lista%1").arg(level);
    const QString column = QStringLiteral("nazwa%1").arg(level);
    // The outline's row comes first in the union and limit 1 stops there. The trash is used only
    // when the outline has no such key, and then its newest copy counts. ?1 is bound once and
    // serves both halves.
    const QVariant name = db.scalar(QStringLiteral("select %2 from %1 where identyfikator = ?1 union all "
                                                   "select %2 from (select %2 from trash_%1 where identyfikator = "
                                                   "?1 order by trash_id desc) limit 1")
                                        .arg(table, column),
                                    {key});
    // A key found in neither place shows as a question mark, so a listing still has a name for
    // each level.
    return name.isValid() ? name.toString() : QStringLiteral("?");
}

// The main subject's key of a secondary subject, looked up in the outline first and then in its
// newest trashed copy. It is 0 when neither has the secondary subject.
qint64 mainOf(const Database &db, qint64 secondaryKey)
{
    return integer(db,
                   QStringLiteral("select identyfikatorlisty1 from lista2 where identyfikator = ?1 union all "
                                  "select identyfikatorlisty1 from (select identyfikatorlisty1 from trash_lista2 "
                                  "where identyfikator = ?1 order by trash_id desc) limit 1"),
                   {secondaryKey});
}

// Asks for a constant rather than a column, so the answer depends on the row being there and not
// on what it holds.
bool inOutline(const Database &db, int level, qint64 key)
{
    return db.scalar(QStringLiteral("select 1 from lista%1 where identyfikator = ?").arg(level), {key}).isValid();
}

// Declared ahead because the two functions call each other: restoring an entry may need its
// parent, and that parent may itself have to be restored.
Restored restoreEntry(const Database &db, qint64 id);

// Makes sure the parent of an entry is in the outline: restored from the
// trash with what it took, or made anew under its old key.
void ensureParent(const Database &db, int level, qint64 parentKey)
{
    if (level == 1 || inOutline(db, level - 1, parentKey))
        return;
    const int parentLevel = level - 1;
    // The newest entry holding the parent is chosen. It need not be the parent's own entry: a
    // secondary subject may have gone into the trash under its main subject, and then that whole
    // entry comes back.
    const std::vector<qint64> holders =
        keys(db,
             QStringLiteral("select trash_id from trash_lista%1 where identyfikator = ? order by trash_id desc limit 1")
                 .arg(parentLevel),
             {parentKey});
    if (!holders.empty()) {
        // This climbs as far as needed. Say description 9 was deleted, then its secondary subject
        // 5, then main subject 2: restoring 9 restores 5 first, which in turn restores 2 first.
        restoreEntry(db, holders.front());
        if (inOutline(db, parentLevel, parentKey))
            return;
    }
    if (parentLevel == 1) {
        db.exec(QStringLiteral("insert into lista1 (identyfikator, nazwa1) values (?, 'notka')"), {parentKey});
    } else {
        // The old main subject of a secondary subject that is nowhere is unknown, so a new one is
        // made under a generated key. lastRow below reads that key, so no other insert may come
        // between the two statements.
        db.exec(QStringLiteral("insert into lista1 (nazwa1) values ('notka')"));
        db.exec(QStringLiteral("insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values (?, ?, "
                               "'notka2')"),
                {parentKey, lastRow(db)});
    }
}

// Puts the rows of one trash entry back. A key that another row took
// meanwhile (only a program writing keys of its own does that) gives the
// row a new one, and its children follow it.
Restored restoreEntry(const Database &db, qint64 id)
{
    // The level is read as a QVariant so that a missing entry can be told from a stored number. It
    // may have been restored or erased since the caller listed it.
    const QVariant levelValue = db.scalar(QStringLiteral("select level from trash where id = ?"), {id});
    if (!levelValue.isValid())
        throw platform::DbError(QStringLiteral("The entry is no longer in the trash."));
    const int level = levelValue.toInt();
    const qint64 entryKey = integer(db, QStringLiteral("select entry_key from trash where id = ?"), {id});
    const qint64 parentKey = integer(db, QStringLiteral("select parent_key from trash where id = ?"), {id});
    // The parent goes first, before any key is tested below. Restoring it can put further rows
    // into the outline, and the tests for free keys have to see them.
    ensureParent(db, level, parentKey);

    Restored restored;
    // Each map leads from the key a row had in the trash to the key it has now in the outline. The
    // two are equal when the old key was free.
    std::map<qint64, qint64> mainKeys, secondaryKeys;
    for (qint64 key : keys(db, QStringLiteral("select identyfikator from trash_lista1 where trash_id = ?"), {id})) {
        const bool free = !inOutline(db, 1, key);
        // A null key makes SQLite generate one, and lastRow then tells which. If main subject 4
        // was taken and the row became 12, mainKeys holds 4 -> 12.
        db.exec(QStringLiteral("insert into lista1 (identyfikator, nazwa1) select ?, nazwa1 from trash_lista1 "
                               "where trash_id = ? and identyfikator = ?"),
                {free ? QVariant(key) : QVariant(), id, key});
        mainKeys[key] = lastRow(db);
    }
    // Going through the keys in rising order keeps the order of the subjects among those that get
    // generated keys, since these rise too.
    for (qint64 key :
         keys(db, QStringLiteral("select identyfikator from trash_lista2 where trash_id = ? order by identyfikator"),
              {id})) {
        const bool free = !inOutline(db, 2, key);
        const qint64 main =
            integer(db,
                    QStringLiteral("select identyfikatorlisty1 from trash_lista2 where trash_id = ? and "
                                   "identyfikator = ?"),
                    {id, key});
        // A main subject restored with this entry may have a new key: with 4 -> 12 in the map, a
        // row stored under 4 goes under 12. For an entry of level 2 the map is empty and the
        // stored parent is used, which ensureParent has looked after.
        const auto moved = mainKeys.find(main);
        db.exec(QStringLiteral("insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) select ?, ?, nazwa2 "
                               "from trash_lista2 where trash_id = ? and identyfikator = ?"),
                {free ? QVariant(key) : QVariant(), moved == mainKeys.end() ? main : moved->second, id, key});
        secondaryKeys[key] = lastRow(db);
    }
    // The descriptions in one statement, each under its own key while that
    // is free, in the order of their keys, which is their order in the list.
    db.exec(QStringLiteral("insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) "
                           "select case when exists (select 1 from lista3 where lista3.identyfikator = "
                           "t.identyfikator) then null else t.identyfikator end, t.identyfikatorlisty2, t.nazwa3, "
                           "t.tekst from trash_lista3 t where t.trash_id = ? order by t.identyfikator"),
            {id});
    for (const auto &[from, to] : secondaryKeys)
        if (from != to)
            db.exec(QStringLiteral("update lista3 set identyfikatorlisty2 = ? where identyfikatorlisty2 = ? and "
                                   "identyfikator in (select identyfikator from trash_lista3 where trash_id = ?)"),
                    {to, from, id});

    // The window selects by the keys now in the outline, so the entry's old key is translated
    // through the map. A key that is not in the map is passed on as it was.
    if (level == 1) {
        restored.mainKey = mainKeys.count(entryKey) ? mainKeys[entryKey] : entryKey;
    } else if (level == 2) {
        restored.secondaryKey = secondaryKeys.count(entryKey) ? secondaryKeys[entryKey] : entryKey;
        // Read back from the outline, where the row now is, and not from the stored parent key.
        restored.mainKey = mainOf(db, restored.secondaryKey);
    } else {
        restored.descriptionKey = entryKey;
        restored.secondaryKey =
            integer(db, QStringLiteral("select identyfikatorlisty2 from lista3 where identyfikator = ?"), {entryKey});
        restored.mainKey = mainOf(db, restored.secondaryKey);
    }
    // Under a subject, the description with the lowest key is reported. For a main subject
    // secondaryKey is still 0, so the search goes through its first secondary subject. When there
    // is none, or it has no description, descriptionKey is 0.
    if (level != 3)
        restored.descriptionKey =
            integer(db,
                    QStringLiteral("select identyfikator from lista3 where identyfikatorlisty2 = ? order by "
                                   "identyfikator limit 1"),
                    {restored.secondaryKey ? restored.secondaryKey
                                           : integer(db,
                                                     QStringLiteral("select identyfikator from lista2 where "
                                                                    "identyfikatorlisty1 = ? order by identyfikator "
                                                                    "limit 1"),
                                                     {restored.mainKey})});
    // Back in the outline, the rows leave the trash; nothing else is erased.
    const CopiedElsewhere copied(db);
    // This has to be the last step, as the inserts above read their names and texts from these
    // rows. The guard above lasts until the function is left, so it covers all the deletes.
    for (const char *table : {"trash_lista3", "trash_lista2", "trash_lista1"})
        db.exec(QStringLiteral("delete from %1 where trash_id = ?").arg(QLatin1String(table)), {id});
    db.exec(QStringLiteral("delete from trash where id = ?"), {id});
    return restored;
}

// Erases a trash entry for good, and the versions and drafts of its
// descriptions unless a description of the same key is in the outline.
void eraseEntry(const Database &db, qint64 id)
{
    // Must run before the rows of trash_lista3 go, because the subquery takes the description keys
    // from them. For description 42 it matches versions and drafts under 42 and a draft under -42,
    // unless lista3 has a 42.
    for (const char *table : {"note_versions", "note_drafts"})
        // abs: a draft still open in the box is kept under the negated key.
        db.exec(
            QStringLiteral("delete from %1 where abs(description_key) in (select identyfikator from trash_lista3 "
                           "where trash_id = ?1) and abs(description_key) not in (select identyfikator from lista3)")
                .arg(QLatin1String(table)),
            {id});
    for (const char *table : {"trash_lista3", "trash_lista2", "trash_lista1"})
        db.exec(QStringLiteral("delete from %1 where trash_id = ?").arg(QLatin1String(table)), {id});
    db.exec(QStringLiteral("delete from trash where id = ?"), {id});
}

QByteArray secureDeleteMode(const Database &db)
{
    return db.scalar(QStringLiteral("pragma secure_delete")).toByteArray();
}

void setSecureDelete(const Database &db, const QByteArray &mode)
{
    sqlite3_exec(db.handle(), ("pragma secure_delete = " + mode).constData(), nullptr, nullptr, nullptr);
}

// Overwrites every free page with zeros: one row of zeros takes them all
// (and a page or two more), then goes, its pages left as they are.
void overwriteFreePages(const Database &db)
{
    // Counts the pages freed so far, including those freed earlier in the same transaction, so the
    // deletes have to come before this call.
    const qint64 pages = integer(db, QStringLiteral("pragma freelist_count"), {});
    if (pages == 0)
        return;
    const qint64 pageSize = integer(db, QStringLiteral("pragma page_size"), {});
    // Rows well below the engine's largest value.
    constexpr qint64 rowBytes = 256 * 1024 * 1024;
    std::vector<qint64> rows;
    // With 3 free pages of 4096 bytes, one row of 5 * 4096 = 20480 zeros is written, more than the
    // free pages can hold. 600 MiB are split into rows of 256, 256 and 88 MiB. All the rows are
    // inserted before any is deleted, or a later row would only reuse the pages of an earlier one.
    for (qint64 left = (pages + 2) * pageSize; left > 0; left -= rowBytes) {
        db.exec(QStringLiteral("insert into trash_lista3 (trash_id, identyfikator, tekst) values (0, 0, "
                               "zeroblob(?))"),
                {std::min(left, rowBytes)});
        // The rows share the same trash_id and identyfikator, so the rowid is what tells them
        // apart for the delete.
        rows.push_back(lastRow(db));
    }
    // The pages of these rows hold zeros already, and in this mode freeing them does not write
    // them a second time. The mode is left at fast here; eraseWhere puts the caller's mode back.
    setSecureDelete(db, "fast");
    for (qint64 row : rows)
        db.exec(QStringLiteral("delete from trash_lista3 where rowid = ?"), {row});
}

// Erases the trash entries that meet a condition on the table trash. The condition is joined into
// the SQL text, so values belong in params. The connection's secure_delete mode is changed for the
// duration and put back on both ways out.
void eraseWhere(const Database &db, const QString &condition, const QVariantList &params)
{
    const QByteArray mode = secureDeleteMode(db);
    try {
        // Erasing for good overwrites what it deletes, whatever the build's default.
        setSecureDelete(db, "on");
        // Declared inside the try block, so the transaction object is gone before either handler
        // or normal exit puts the mode back.
        platform::Transaction transaction(db);
        const std::vector<qint64> ids = keys(db, QStringLiteral("select id from trash where ") + condition, params);
        for (qint64 id : ids)
            eraseEntry(db, id);
        // Comes after the loop so that the pages it freed are counted as well. When no entry
        // matches, the free pages are not touched.
        if (!ids.empty())
            overwriteFreePages(db);
        transaction.commit();
    } catch (...) {
        setSecureDelete(db, mode);
        throw;
    }
    setSecureDelete(db, mode);
}

} // namespace

// Only full secure deletion, mode 1, is lowered to fast. Off and fast are left alone, so a second
// guard made while one is active reads 2 and changes nothing, and the first one restores the mode.
CopiedElsewhere::CopiedElsewhere(const Database &db) : m_db(db), m_mode(secureDeleteMode(db))
{
    if (m_mode == "1")
        setSecureDelete(db, "fast");
}

// Runs on an exception too, so a failed delete does not leave the connection in the fast mode. The
// connection is held by reference and must outlive the guard.
CopiedElsewhere::~CopiedElsewhere()
{
    if (m_mode == "1")
        setSecureDelete(m_db, m_mode);
}

void keep(const Database &db, int level, qint64 key)
{
    const QString table = QStringLiteral("lista%1").arg(level);
    const QString parentColumn =
        level == 2 ? QStringLiteral("identyfikatorlisty1") : QStringLiteral("identyfikatorlisty2");
    // A main subject has no parent and gets 0, the value also stored when the entry's own row is
    // missing.
    const QVariant parent = level == 1
        ? QVariant(0)
        : db.scalar(QStringLiteral("select %2 from %1 where identyfikator = ?").arg(table, parentColumn), {key});
    // Its place among the siblings; the lists keep the order of the keys.
    const qint64 position = level == 1
        ? integer(db, QStringLiteral("select count(*) from lista1 where identyfikator < ?"), {key})
        : integer(db,
                  QStringLiteral("select count(*) from %1 where %2 = ? and identyfikator < ?").arg(table, parentColumn),
                  {parent, key});
    // The entry's row is written before the copies because its generated id is what marks them as
    // belonging together.
    db.exec(
        QStringLiteral("insert into trash (level, entry_key, parent_key, position, deleted_at) values (?, ?, "
                       "?, ?, ?)"),
        {level, key, parent.isValid() ? parent.toLongLong() : 0, position, platform::Clock::now().toSecsSinceEpoch()});
    const qint64 id = lastRow(db);
    // The counter is taken after the insert into trash, so only the rows copied by copyRows can
    // move it. If it stands still, the entry just made is empty.
    const int before = sqlite3_total_changes(db.handle());
    copyRows(db, level, key, id);
    // A key whose rows are all gone already leaves nothing to keep.
    if (sqlite3_total_changes(db.handle()) == before)
        db.exec(QStringLiteral("delete from trash where id = ?"), {id});
}

QList<Entry> entries(const Database &db)
{
    QList<Entry> result;
    platform::Statement stmt =
        db.prepare(QStringLiteral("select id, level, entry_key, parent_key, deleted_at from trash order by id desc"));
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        Entry entry;
        entry.id = sqlite3_column_int64(stmt.get(), 0);
        entry.level = sqlite3_column_int(stmt.get(), 1);
        const qint64 key = sqlite3_column_int64(stmt.get(), 2);
        qint64 parent = sqlite3_column_int64(stmt.get(), 3);
        entry.deletedAt = QDateTime::fromSecsSinceEpoch(sqlite3_column_int64(stmt.get(), 4));
        // The path is built from its end: each step up puts a name in front, giving main subject,
        // secondary subject, description.
        entry.place.prepend(nameOf(db, entry.level, key));
        if (entry.level == 3) {
            entry.place.prepend(nameOf(db, 2, parent));
            // A description stores only its secondary subject as parent, so one more lookup finds
            // the main subject. If that gives 0, nameOf normally finds nothing either and the path
            // starts with a question mark.
            parent = mainOf(db, parent);
        }
        if (entry.level >= 2)
            entry.place.prepend(nameOf(db, 1, parent));
        result.append(entry);
    }
    if (rc != SQLITE_DONE)
        throw platform::DbError(db.lastError(), db.lastErrorCode());
    return result;
}

Restored restore(const Database &db, qint64 id)
{
    // One transaction spans the whole climb through the parents, since restoreEntry calls itself
    // for them without opening one. Parents brought back on the way are committed together with
    // the entry.
    platform::Transaction transaction(db);
    const Restored restored = restoreEntry(db, id);
    transaction.commit();
    return restored;
}

void empty(const Database &db)
{
    // The condition is the constant 1, true for every row of trash.
    eraseWhere(db, QStringLiteral("1"), {});
}

void eraseDeletedBefore(const Database &db, const QDateTime &moment)
{
    // Compared in whole seconds since the epoch, the unit keep() stores. An entry deleted in the
    // very second of the moment stays.
    eraseWhere(db, QStringLiteral("deleted_at < ?"), {moment.toSecsSinceEpoch()});
}

} // namespace notes::trash
