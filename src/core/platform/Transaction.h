// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/Database.h"

namespace platform {

// Statements run between the constructor and commit() as one transaction:
// all of their changes reach the file, or, when the object goes first (a
// statement threw), none. The write lock is taken at the start, so a file
// another program holds costs one wait for it, not one per statement.
class Transaction final {
public:
    // Throws DbError when the lock cannot be taken.
    explicit Transaction(const Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws DbError; the transaction then rolls back when it goes.
    void commit();

private:
    const Database &m_db;
    bool m_committed = false;
};

} // namespace platform
