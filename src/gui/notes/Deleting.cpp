// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/wexli.h"

#include "core/notes/Outline.h"
#include "core/notes/Queries.h"
#include "core/notes/WriteFailure.h"
#include "gui/platform/MessageBox.h"

#include <QLineEdit>
#include <QListWidget>

#include <optional>

#include <sqlite3.h>

using namespace notes;

namespace {

// The statements of one delete as one transaction: all of its rows go, or,
// when any statement fails, none. The write lock is taken at the start, so
// a file another program holds costs one wait for it, not one per row.
class DeleteTransaction final {
public:
    explicit DeleteTransaction(const platform::Database *db) : m_db(db)
    {
        m_db->exec(QStringLiteral("begin immediate"));
    }
    ~DeleteTransaction()
    {
        // SQLite has rolled back already after some failures; a rollback
        // that cannot run leaves the journal, which undoes the rows at the
        // next open.
        if (!m_committed && !sqlite3_get_autocommit(m_db->handle()))
            sqlite3_exec(m_db->handle(), "rollback", nullptr, nullptr, nullptr);
    }
    DeleteTransaction(const DeleteTransaction &) = delete;
    DeleteTransaction &operator=(const DeleteTransaction &) = delete;

    void commit()
    {
        m_db->exec(QStringLiteral("commit"));
        m_committed = true;
    }

private:
    const platform::Database *m_db;
    bool m_committed = false;
};

// Deletes every row of query, one row at a time through cursor.
void deleteAll(platform::Cursor &cursor, const QString &query)
{
    cursor.setRecordSource(query);
    cursor.refresh();
    for (; !cursor.atEnd(); cursor.moveNext())
        cursor.deleteRow();
}

} // namespace

// Deletes the current entry of a level with everything under it, selects a
// neighbour, and refills an emptied level with a replacement entry. The rows
// go in one transaction: when the file refuses any of them nothing is
// deleted, the lists stay as they were and a message says why.
void wexli::usun_Click(int index)
{
    if (index < 1 || index > 3)
        return;
    // Only what the user sees selected is deleted: with no selection the
    // current key may name an entry of another subject.
    const int position = listIndex(index);
    if (position < 0)
        return;
    std::optional<DeleteTransaction> transaction;
    try {
        transaction.emplace(database());
        if (index == 1)
            deleteMain();
        else if (index == 2)
            deleteSecondary();
        else
            deleteDescription();
        transaction->commit();
    } catch (const platform::DbError &e) {
        // The reason is read while the error is still the connection's last.
        const QString reason = failureReason(*database(), e);
        transaction.reset();
        platform::MessageBox::show(this, nothingDeletedMessage(reason));
        List[index]->setFocus();
        return;
    }

    // The entry that moves into the deleted one's place is selected, or the
    // new last one; an emptied level gets a replacement entry, named after
    // Text(1).
    if (trimBlanks(Text[1]->text()).isEmpty())
        setEntryText(1, QStringLiteral("notka"));
    removeFromList(index, position);
    const int count = List[index]->count();
    if (count > 0) {
        setListIndex(index, position < count ? position : count - 1);
    } else {
        setListIndex(index, -1);
        setEntryText(index, index == 1 ? QStringLiteral("notka") : Text[1]->text() + QString::number(index));
        dodaj_Click(index);
        if (index == 1)
            setListIndex(1, 0);
    }
    List[index]->setFocus();
}

// The one step of a delete that may fail harmlessly: the row of a key that is
// no longer there (another program deleted it, or it never was) leaves
// nothing to delete, and the delete goes on. Any other failure ends it.
void wexli::deleteRowOf(const QString &query, qint64 key)
{
    notka.setRecordSource(Query::withKey(query, key));
    notka.refresh();
    if (!notka.atEnd())
        notka.deleteRow();
}

// The secondary subjects are walked with notka2, which no step inside
// touches; notka carries the deletes.
void wexli::deleteMain()
{
    const qint64 mainId = currentMainId;
    notka2.setRecordSource(Query::withKey(Query::secondaryOf, mainId));
    notka2.refresh();
    for (; !notka2.atEnd(); notka2.moveNext()) {
        const qint64 secondaryId = notka2.field(SecondaryColumn::key).toLongLong();
        deleteAll(notka, Query::withKey(Query::descriptionsOf, secondaryId));
        deleteRowOf(Query::secondaryById, secondaryId);
    }
    deleteRowOf(Query::mainById, mainId);
}

void wexli::deleteSecondary()
{
    const qint64 secondaryId = currentSecondaryId;
    deleteAll(notka, Query::withKey(Query::descriptionsOfOneBlank, secondaryId));
    deleteRowOf(Query::secondaryById, secondaryId);
}

void wexli::deleteDescription()
{
    deleteRowOf(Query::descriptionById, currentDescriptionId);
}
