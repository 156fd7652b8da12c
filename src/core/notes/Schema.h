#pragma once

#include "core/platform/Database.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace notes {

// 'wexl' in PRAGMA application_id marks a notes database as ours.
constexpr int applicationId = 0x7765786c;
constexpr int schemaVersion = 1;

// Why a file cannot be used as the notes database; shown to the user.
class NotesFileError : public platform::DbError {
public:
    using platform::DbError::DbError;
};

// Creates the three outline tables and their parent-key indexes on an empty
// database, and stamps it. Keys are generated, increasing and never reused.
void createSchema(sqlite3 *db);

// Opens the notes database at path, creating it with the schema when the
// file is missing or empty. A file that is not an SQLite database, or that
// holds other tables but not the outline's, is left untouched and reported
// with NotesFileError. Registers the program's SQL functions on the
// connection.
std::unique_ptr<platform::Database> openNotesDatabase(const QString &path);

// Adds the program's own SQL functions (the case-insensitive LIKE) to a
// connection.
void registerSqlFunctions(sqlite3 *db);

} // namespace notes
