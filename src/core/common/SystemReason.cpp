// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/SystemReason.h"

#include "core/common/Captions.h"
#include "core/platform/Backup.h"

#include <QDir>

#include <cerrno>

namespace common {

// Turns error numbers and backup failures into short Polish or English phrases that can end a
// longer sentence. The forms without a language argument ask polishInterface() and pass the answer
// to the forms that hold the texts. backupReason builds on systemReason: where a failure carries a
// system error number, the phrase for that number is set inside the backup text. Nothing is kept
// between calls.
QString systemReason(int error, bool polish)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return caption(polish, "na dysku nie ma miejsca", "the disk has no room left");
    case EACCES:
    case EPERM: return caption(polish, "brak uprawnień do zapisu", "permission denied");
    case EROFS:
        return caption(polish, "system plików jest zamontowany tylko do odczytu", "the file system is read-only");
    case ENOENT: return caption(polish, "plik lub folder nie istnieje", "the file or folder does not exist");
    case EIO: return caption(polish, "błąd odczytu lub zapisu dysku", "the disk reported an input/output error");
    case EEXIST: return caption(polish, "plik o tej nazwie już istnieje", "a file of that name exists");
    case ENOTDIR: return caption(polish, "część ścieżki nie jest folderem", "a part of the path is not a folder");
    case EISDIR: return caption(polish, "to jest folder", "it is a folder");
    case ELOOP: return caption(polish, "ścieżka prowadzi przez dowiązanie", "the path goes through a link");
    case EMFILE:
    case ENFILE: return caption(polish, "otwarto zbyt wiele plików", "too many files are open");
    case ENAMETOOLONG: return caption(polish, "nazwa pliku jest zbyt długa", "the file name is too long");
    case EXDEV: return caption(polish, "pliki leżą na różnych dyskach", "the files lie on different disks");
    case EBUSY: return caption(polish, "plik jest zajęty", "the file is busy");
    default: break;
    }
    // A number without a case of its own still reaches the user: an unlisted 22 gives "the system
    // reported error 22".
    return caption(polish, "system zgłosił błąd %1", "the system reported error %1").arg(error);
}

QString systemReason(int error)
{
    return systemReason(error, polishInterface());
}

QString backupReason(const platform::backup::Failure &failure, bool polish)
{
    using Kind = platform::backup::Failure::Kind;
    const QString path = QDir::toNativeSeparators(failure.path);
    switch (failure.kind) {
    case Kind::None: return {};
    case Kind::ForeignLink:
        // One arg() call serves whichever language was chosen, so both texts must use the same
        // markers. Giving both values in a single call also keeps a "%2" inside a folder name from
        // being replaced by the user name.
        return caption(polish, "%1 jest dowiązaniem utworzonym przez użytkownika %2; usuń je",
                       "%1 is a link made by the user %2; remove it")
            .arg(path, failure.who);
    case Kind::OwnedByOther:
        return caption(polish, "folder %1 należy do użytkownika %2; przejmij go na własność albo usuń",
                       "the folder %1 belongs to the user %2; take it over or remove it")
            .arg(path, failure.who);
    case Kind::WritableByOthers:
        return caption(polish, "do folderu %1 może zapisywać każdy użytkownik; odbierz innym prawo zapisu (chmod 700)",
                       "every user can write into the folder %1; take that right away (chmod 700)")
            .arg(path);
    case Kind::WritableByGroup:
        // The English text names the group first, yet %1 is still the path: the marker's number,
        // not its place in the sentence, decides which value it gets.
        return caption(polish, "do folderu %1 może zapisywać grupa %2; odbierz jej prawo zapisu (chmod 700)",
                       "the group %2 can write into the folder %1; take that right away (chmod 700)")
            .arg(path, failure.who);
    case Kind::NotMade:
        // The code is a system error number here. Passing polish on keeps both halves in one
        // language, as in "the folder X cannot be made (permission denied)".
        return caption(polish, "folderu %1 nie można utworzyć (%2)", "the folder %1 cannot be made (%2)")
            .arg(path, systemReason(failure.code, polish));
    case Kind::System: return caption(polish, "%1: %2", "%1: %2").arg(path, systemReason(failure.code, polish));
    case Kind::Engine:
        // This code is the database's own and not a system error number, so it is shown as a bare
        // number instead of going through systemReason.
        return caption(polish, "baza danych %1 zgłosiła błąd %2", "the database %1 reported error %2")
            .arg(path)
            .arg(failure.code);
    case Kind::Exists: return caption(polish, "folder %1 już istnieje", "the folder %1 exists already").arg(path);
    case Kind::Stopped: return caption(polish, "program zakończył się wcześniej", "the program ended first");
    }
    // Reached only by a value outside the listed kinds. The switch has no default label, which
    // lets a compiler warn when a new kind gets no text.
    return {};
}

QString backupReason(const platform::backup::Failure &failure)
{
    return backupReason(failure, polishInterface());
}

} // namespace common
