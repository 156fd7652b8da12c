// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/Database.h"

#include <QString>

// Why a change to the notes database did not reach the file, told in the
// interface language: the handlers that write say what was not stored and
// why, so that nothing the user typed goes without a word.
namespace notes {

enum class WriteFailure {
    InUse,      // another program holds a lock on the file
    DiskFull,   // the file system has no room left
    ReadOnly,   // the file, or the file system, cannot be written
    FileGone,   // the file was deleted or moved while the program ran
    CannotOpen, // the file, or the journal beside it, cannot be opened (a folder made read-only, or gone)
    DiskError,  // the system reported an input/output error
    Damaged,    // the file is not a sound database any more
    Other,      // anything else; the engine's own text is the reason
};

// Classifies error, thrown by a statement on db, by its result code; a
// database file that is no longer at its path is FileGone whatever the code
// says, and an error without a code (0) is Other.
WriteFailure writeFailure(const platform::Database &db, const platform::DbError &error);
// By the result code alone, for an error without an open connection.
WriteFailure writeFailure(const platform::DbError &error);

// The reason as the end of a sentence, without its full stop.
QString failureReason(const platform::Database &db, const platform::DbError &error);
// The same for a failure classified earlier, of the database file at file.
QString failureReason(WriteFailure failure, const QString &file, const platform::DbError &error);
QString failureReason(WriteFailure failure, const QString &file, const platform::DbError &error, bool polish);

// The reason alone, for a sentence that names the file and says what to do itself.
QString shortReason(WriteFailure failure, const platform::DbError &error, bool polish);

// Why a note text button found no row to write: the description selected
// in the list is not the one the box shows, or is gone.
QString descriptionNotFoundReason();

// The messages of the note text buttons and of a delete, for a reason above.
QString textNotSavedMessage(const QString &reason);
QString textNotRemovedMessage(const QString &reason);
QString nothingDeletedMessage(const QString &reason);
QString entryNotAddedMessage(const QString &name, const QString &reason);
QString entryNotRenamedMessage(const QString &name, const QString &reason);
// A list or a note that could not be read from the file.
QString notReadMessage(const QString &reason);
// The notes file could not be opened at start-up; the program ends.
QString notOpenedMessage(const QString &reason, bool polish);

} // namespace notes
