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
// The layout the program writes, in PRAGMA user_version. 1: the outline's
// three tables; 2: the trash, the note versions and the drafts beside them.
// Layouts only ever add tables, so an older program still reads the file.
constexpr int schemaVersion = 2;

// The versions kept of each note: the last 50, and fewer when together they
// pass 20 MB (the newest is always kept). Fifty saves cover weeks of daily
// edits; the cap keeps a note of megabytes from multiplying the file.
constexpr int keptVersions = 50;
constexpr qint64 keptVersionBytes = 20 * 1024 * 1024;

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
        Newer,        // detail: the file's layout, written by a later version
        NoBackup,     // detail: why the backup before an upgrade failed
        NotUpgraded,  // detail: the engine's text
    };
    enum class Damage { Header, CutShort, Pages };

    NotesFileError(Problem problem, const QString &path, const QString &detail = {});
    // A detail in both languages (the English one is also message()'s).
    NotesFileError(Problem problem, const QString &path, const QString &polishDetail, const QString &englishDetail);
    // A detail told from the engine's result code of cause.
    static NotesFileError fromEngine(Problem problem, const QString &path, const platform::DbError &cause);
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
    QString m_polishDetail; // null: the same as m_detail
    int m_reason = 0;       // the Damage or platform::WriteBlock
};

// Creates the outline's tables and their parent-key indexes on an empty
// database, with the tables beside them, and stamps it. Keys are generated,
// increasing and never reused.
void createSchema(sqlite3 *db);

// Brings a notebook of an earlier layout to schemaVersion in one
// transaction: the new tables are added, the outline's three are left as
// they are. Nothing happens when it has the layout already.
void upgradeSchema(sqlite3 *db);

// Opens the notes database at path, creating it with the schema when the
// file is missing or empty. The file is looked at without the engine first:
// one that is not a regular file, not an SQLite database, damaged (a header
// out of range, shorter than its pages) or another program's (its
// application id, or a write-ahead log ours never uses) is left exactly as
// it was, journal and log included, and reported with NotesFileError; so is
// one that holds other tables but not the outline's, and one that the engine
// can open for reading only. A file of a later layout than schemaVersion is
// refused before the engine opens it. One of an earlier layout is upgraded
// in place; with a backupDataFolder, the day's backup of that data folder is
// made first when it has none, and the file stays as it was when that
// backup fails. Registers the program's SQL functions on the connection.
std::unique_ptr<platform::Database> openNotesDatabase(const QString &path, const QString &backupDataFolder = {});

// Adds the program's own SQL functions (the case-insensitive LIKE) to a
// connection.
void registerSqlFunctions(sqlite3 *db);

} // namespace notes
