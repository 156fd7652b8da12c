// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/WriteFailure.h"

#include "core/common/Captions.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace notes {

namespace {

WriteFailure fromCode(int extended)
{
    if (extended == SQLITE_READONLY_DBMOVED)
        return WriteFailure::FileGone;
    switch (extended & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return WriteFailure::InUse;
    case SQLITE_FULL: return WriteFailure::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM: return WriteFailure::ReadOnly;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR: return WriteFailure::DiskError;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return WriteFailure::Damaged;
    default: return WriteFailure::Other;
    }
}

} // namespace

WriteFailure writeFailure(const platform::Database &db, const platform::DbError &error)
{
    if (!db.path().isEmpty() && !QFileInfo::exists(db.path()))
        return WriteFailure::FileGone;
    return fromCode(error.code());
}

QString failureReason(const platform::Database &db, const platform::DbError &error)
{
    return failureReason(writeFailure(db, error), db.path(), error);
}

QString failureReason(WriteFailure failure, const QString &file, const platform::DbError &error)
{
    switch (failure) {
    case WriteFailure::InUse:
        return common::caption("baza danych jest używana przez inny program",
                               "the database is in use by another program");
    case WriteFailure::DiskFull: return common::caption("dysk jest pełny", "the disk is full");
    case WriteFailure::ReadOnly:
        return common::caption("plik %1 jest tylko do odczytu", "the file %1 is read-only").arg(file);
    case WriteFailure::FileGone:
        return common::caption("plik %1 został usunięty lub przeniesiony, gdy program działał",
                               "the file %1 was deleted or moved while the program was running")
            .arg(file);
    case WriteFailure::DiskError:
        return common::caption("system zgłosił błąd odczytu lub zapisu pliku %1",
                               "the system reported an error reading or writing the file %1")
            .arg(file);
    case WriteFailure::Damaged: return common::caption("plik %1 jest uszkodzony", "the file %1 is damaged").arg(file);
    case WriteFailure::Other: break;
    }
    return error.message();
}

QString descriptionNotFoundReason()
{
    return common::caption("nie znaleziono w bazie danych opisu zaznaczonego na liście",
                           "the description selected in the list was not found in the database");
}

QString textNotSavedMessage(const QString &reason)
{
    return common::caption("Tekst nie został zapisany: %1. Tekst pozostaje w polu i można go zapisać ponownie.",
                           "The text was not saved: %1. The text stays in the box and can be saved again.")
        .arg(reason);
}

QString textNotRemovedMessage(const QString &reason)
{
    return common::caption("Tekst nie został usunięty: %1. Tekst w polu pozostaje bez zmian.",
                           "The text was not removed: %1. The text in the box stays as it was.")
        .arg(reason);
}

QString nothingDeletedMessage(const QString &reason)
{
    return common::caption("Nic nie zostało usunięte: %1.", "Nothing was deleted: %1.").arg(reason);
}

QString entryNotAddedMessage(const QString &name, const QString &reason)
{
    return common::caption("Dodawanie „%1” nie powiodło się: %2. Nazwa pozostaje w polu.",
                           "Adding \"%1\" failed: %2. The name stays in the box.")
        .arg(name, reason);
}

} // namespace notes
