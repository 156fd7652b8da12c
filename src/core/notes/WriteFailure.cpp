// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/WriteFailure.h"

#include "core/common/Captions.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace notes {

namespace {

// Turns a database error into words for the user in two stages: the result code is first reduced
// to a WriteFailure, which then selects a Polish or English text. The writeFailure overloads
// classify through fromCode; failureReason and shortReason word the result and read the error
// itself only for Other. Reasons start in lower case and carry no full stop, because the message
// functions at the end set them into a sentence after a colon. Nothing is stored between calls.
WriteFailure fromCode(int extended)
{
    // Has to come before the mask below: SQLITE_READONLY_DBMOVED is 1032, and 1032 & 0xff is 8,
    // plain SQLITE_READONLY, so the switch would report a moved file as read-only.
    if (extended == SQLITE_READONLY_DBMOVED)
        return WriteFailure::FileGone;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR, so one case serves the whole family.
    switch (extended & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return WriteFailure::InUse;
    case SQLITE_FULL: return WriteFailure::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM: return WriteFailure::ReadOnly;
    // SQLite also gives this code when it cannot create the journal next to the database, hence
    // the text for CannotOpen speaks of both.
    case SQLITE_CANTOPEN: return WriteFailure::CannotOpen;
    case SQLITE_IOERR: return WriteFailure::DiskError;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return WriteFailure::Damaged;
    default: return WriteFailure::Other;
    }
}

} // namespace

WriteFailure writeFailure(const platform::Database &db, const platform::DbError &error)
{
    // The disk is asked before the code, since a missing file can surface under different codes.
    // An empty path is left out: QFileInfo::exists is false for it, so each error on such a
    // database would count as FileGone.
    if (!db.path().isEmpty() && !QFileInfo::exists(db.path()))
        return WriteFailure::FileGone;
    return fromCode(error.code());
}

WriteFailure writeFailure(const platform::DbError &error)
{
    return fromCode(error.code());
}

QString failureReason(const platform::Database &db, const platform::DbError &error)
{
    // The file is looked for at the moment of this call, not when the error arose. To word a
    // failure later, classify it first and use the overload that takes a WriteFailure.
    return failureReason(writeFailure(db, error), db.path(), error);
}

QString failureReason(WriteFailure failure, const QString &file, const platform::DbError &error)
{
    return failureReason(failure, file, error, common::polishInterface());
}

// The other overloads end here. Other leaves the switch and is split by the code into a refused
// change, an error without a code and the rest. Both language versions of a text must hold the
// same placeholders, as arg() fills whichever one was picked.
QString failureReason(WriteFailure failure, const QString &file, const platform::DbError &error, bool polish)
{
    // Each reason names the file and what the user can do about it; the
    // engine's own text is English and never shown.
    switch (failure) {
    case WriteFailure::InUse:
        return common::caption(polish,
                               "baza danych %1 jest używana przez inny program; zakończ tamten program i spróbuj "
                               "ponownie",
                               "the database %1 is in use by another program; end that program and try again")
            .arg(file);
    case WriteFailure::DiskFull:
        return common::caption(polish, "dysk z plikiem %1 jest pełny; zwolnij na nim miejsce i spróbuj ponownie",
                               "the disk holding %1 is full; free some space on it and try again")
            .arg(file);
    case WriteFailure::ReadOnly:
        return common::caption(polish,
                               "plik %1 jest tylko do odczytu; zezwól na zapis pliku i jego folderu, a potem "
                               "uruchom program ponownie",
                               "the file %1 is read-only; allow writing to the file and its folder, then start the "
                               "program again")
            .arg(file);
    // The folder is to be put back after the program ends, because an open handle keeps pointing
    // at the deleted file, not at the restored one.
    case WriteFailure::FileGone:
        return common::caption(polish,
                               "plik %1 został usunięty lub przeniesiony, gdy program działał; zakończ program, "
                               "przywróć folder danych i uruchom program ponownie",
                               "the file %1 was deleted or moved while the program was running; end the program, "
                               "put the data folder back and start the program again")
            .arg(file);
    case WriteFailure::CannotOpen:
        return common::caption(polish,
                               "nie można otworzyć pliku %1 ani utworzyć obok niego dziennika zmian; sprawdź, czy "
                               "folder danych istnieje i można w nim zapisywać, i spróbuj ponownie",
                               "the file %1 cannot be opened, nor its journal made beside it; check that the data "
                               "folder exists and can be written, and try again")
            .arg(file);
    case WriteFailure::DiskError:
        return common::caption(polish,
                               "system zgłosił błąd odczytu lub zapisu pliku %1; sprawdź dysk i spróbuj ponownie",
                               "the system reported an error reading or writing the file %1; check the disk and "
                               "try again")
            .arg(file);
    case WriteFailure::Damaged:
        return common::caption(polish,
                               "plik %1 jest uszkodzony; zakończ program i przywróć dzień z kopii zapasowej "
                               "(menu ikony w zasobniku, „Przywróć dzień…”)",
                               "the file %1 is damaged; end the program and restore a day from a backup (the tray "
                               "icon's menu, \"Restore a day…\")")
            .arg(file);
    case WriteFailure::Other: break;
    }
    // A rule of the file itself (a constraint or a trigger) refused the
    // change; its own words say which.
    if ((error.code() & 0xff) == SQLITE_CONSTRAINT)
        return common::caption(polish, "baza danych %1 odrzuciła zmianę: %2", "the database %1 refused the change: %2")
            .arg(file, error.message());
    // No engine failure: the file no longer holds the rows or columns the
    // lists were read from.
    if (error.code() == 0)
        return common::caption(polish,
                               "plik %1 nie zawiera już tego, co pokazują listy (mógł go zmienić inny program); "
                               "zakończ program i uruchom go ponownie",
                               "the file %1 no longer holds what the lists show (another program may have changed "
                               "it); end the program and start it again")
            .arg(file);
    return common::caption(polish, "baza danych %1 zgłosiła błąd %2; zakończ program i uruchom go ponownie",
                           "the database %1 reported error %2; end the program and start it again")
        .arg(file)
        .arg(error.code());
}

// Chooses by the same failures as failureReason but leaves out the file name and the advice. The
// error is consulted only when the failure is Other.
QString shortReason(WriteFailure failure, const platform::DbError &error, bool polish)
{
    using common::caption;
    switch (failure) {
    case WriteFailure::InUse:
        return caption(polish, "baza danych jest używana przez inny program",
                       "the database is in use by another program");
    case WriteFailure::DiskFull: return caption(polish, "dysk jest pełny", "the disk is full");
    case WriteFailure::ReadOnly: return caption(polish, "plik jest tylko do odczytu", "the file is read-only");
    case WriteFailure::FileGone:
        return caption(polish, "plik został usunięty lub przeniesiony", "the file was deleted or moved");
    case WriteFailure::CannotOpen:
        return caption(polish, "nie można otworzyć pliku ani jego dziennika zmian",
                       "the file or its journal cannot be opened");
    case WriteFailure::DiskError:
        return caption(polish, "system zgłosił błąd odczytu lub zapisu", "the system reported a read or write error");
    case WriteFailure::Damaged: return caption(polish, "plik jest uszkodzony", "the file is damaged");
    case WriteFailure::Other: break;
    }
    // Masked as in fromCode: a broken UNIQUE rule arrives as 2067, and 2067 & 0xff is 19,
    // SQLITE_CONSTRAINT. The engine's message goes in untranslated, whatever the interface
    // language.
    if ((error.code() & 0xff) == SQLITE_CONSTRAINT)
        return caption(polish, "baza danych odrzuciła zmianę: %1", "the database refused the change: %1")
            .arg(error.message());
    return caption(polish, "błąd bazy danych %1", "database error %1").arg(error.code());
}

// Needs no DbError, as here no row was found rather than a statement failing; the result has the
// form of the other reasons and fits the same messages.
QString descriptionNotFoundReason()
{
    return common::caption("nie znaleziono w bazie danych opisu zaznaczonego na liście",
                           "the description selected in the list was not found in the database");
}

QString textNotSavedMessage(const QString &reason)
{
    // The full stop after %1 belongs to this template, so a reason ending in one would double it.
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
    // Both values go into one arg() call, which fills the placeholders in a single pass: a typed
    // name such as "50%2" stays as it is, where two chained calls would put the reason inside it.
    return common::caption("Dodawanie „%1” nie powiodło się: %2. Nazwa pozostaje w polu.",
                           "Adding \"%1\" failed: %2. The name stays in the box.")
        .arg(name, reason);
}

QString entryNotRenamedMessage(const QString &name, const QString &reason)
{
    return common::caption("Zmiana nazwy na „%1” nie powiodła się: %2. Nazwa pozostaje w polu.",
                           "Renaming to \"%1\" failed: %2. The name stays in the box.")
        .arg(name, reason);
}

QString notReadMessage(const QString &reason)
{
    return common::caption("Nie można odczytać notatek: %1.", "The notes cannot be read: %1.").arg(reason);
}

// The language is passed in by the caller, and only the text is made here; ending the program, as
// the last sentence announces, is up to the caller.
QString notOpenedMessage(const QString &reason, bool polish)
{
    return common::caption(polish, "Nie można otworzyć notatek: %1. Program zostanie zamknięty.",
                           "The notes cannot be opened: %1. The program ends.")
        .arg(reason);
}

} // namespace notes
