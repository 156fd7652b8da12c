// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/Database.h"
#include "core/platform/FileSafety.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace notes {

// 'wexl' in PRAGMA application_id marks a notes database as ours.
constexpr int applicationId = 0x7765786c;
constexpr int schemaVersion = 1;

// Why a file cannot be used as the notes database. message() is the English
// text; text() gives it in the interface language.
class NotesFileError : public platform::DbError {
public:
    enum class Problem {
        CannotRead,   // detail: the system's text
        CannotCreate, // detail: the system's text
        NotRegular,   // a folder, a named pipe or a device has its name
        NotADatabase,
        NotANotebook, // an SQLite database without the outline's tables
        Foreign,      // stamped by another program, or in a mode ours never uses
        Damaged,      // damage says how
        ReadOnly,     // why: a platform::WriteBlock
    };
    enum class Damage { Header, CutShort, Pages };

    NotesFileError(Problem problem, const QString &path, const QString &detail = {});
    static NotesFileError damaged(const QString &path, Damage damage);
    static NotesFileError readOnly(const QString &path, platform::WriteBlock why);

    Problem problem() const { return m_problem; }
    QString path() const { return m_path; }
    QString text(bool polish) const;

private:
    NotesFileError(Problem problem, const QString &path, const QString &detail, int reason);
    static QString describe(Problem problem, const QString &path, const QString &detail, int reason, bool polish);
    Problem m_problem;
    QString m_path;
    QString m_detail;
    int m_reason = 0; // the Damage or platform::WriteBlock
};

// Creates the three outline tables and their parent-key indexes on an empty
// database, and stamps it. Keys are generated, increasing and never reused.
void createSchema(sqlite3 *db);

// Opens the notes database at path, creating it with the schema when the
// file is missing or empty. The file is looked at without the engine first:
// one that is not a regular file, not an SQLite database, damaged (a header
// out of range, shorter than its pages) or another program's (its
// application id, or a write-ahead log ours never uses) is left exactly as
// it was, journal and log included, and reported with NotesFileError; so is
// one that holds other tables but not the outline's, and one that the engine
// can open for reading only. Registers the program's SQL functions on the
// connection.
std::unique_ptr<platform::Database> openNotesDatabase(const QString &path);

// Adds the program's own SQL functions (the case-insensitive LIKE) to a
// connection.
void registerSqlFunctions(sqlite3 *db);

} // namespace notes
