// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/Transaction.h"

#include <sqlite3.h>

namespace platform {

Transaction::Transaction(const Database &db) : m_db(db)
{
    m_db.exec(QStringLiteral("begin immediate"));
}

Transaction::~Transaction()
{
    // SQLite has rolled back already after some failures; a rollback that
    // cannot run leaves the journal, which undoes the changes at the next open.
    if (!m_committed && !sqlite3_get_autocommit(m_db.handle()))
        sqlite3_exec(m_db.handle(), "rollback", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_db.exec(QStringLiteral("commit"));
    m_committed = true;
}

} // namespace platform
