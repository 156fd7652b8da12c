// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/StartupMessages.h"

#include "core/common/Captions.h"

#include <QDir>

namespace app::startupText {

using common::caption;

// Turns the result of a folder check into the text shown to the user. It is empty when there is no
// problem, so an empty string means there is nothing to report. Inside the function the name
// folder means the parameter, not the function itself.
QString folder(const platform::FolderCheck &check, const QString &folder, bool polish)
{
    using Problem = platform::FolderCheck::Problem;
    // Changes slashes to backslashes on Windows and leaves the path alone elsewhere.
    const QString path = QDir::toNativeSeparators(folder);
    switch (check.problem) {
    case Problem::None: break;
    // The cause comes ready-made in check.detail and is inserted as it stands, so this text,
    // unlike the other three, offers no remedy of its own.
    case Problem::Unusable:
        return caption(polish, "Nie można użyć folderu danych %1: %2.", "The data folder %1 cannot be used: %2.")
            .arg(path, check.detail);
    // Here check.who is the name of the folder's owner.
    case Problem::OwnedByOther:
        return caption(polish,
                       "Folder danych %1 należy do użytkownika %2, a nie do Ciebie, więc notatki nie są w nim "
                       "bezpieczne. Program nie zostanie uruchomiony. Użyj własnego folderu (wskaż go w zmiennej "
                       "WEXLI_DATA_DIR) albo przejmij ten folder na własność (chown) i uruchom program ponownie.",
                       "The data folder %1 belongs to the user %2, not to you, so the notes are not safe in it. The "
                       "program does not start. Use a folder of your own (name it in the variable WEXLI_DATA_DIR), "
                       "or have this one made yours (chown), and start the program again.")
            .arg(path, check.who);
    // The path stands in the text twice, the second time inside the chmod command; a single arg()
    // fills both. No name is given, as the right to write is not limited to one group.
    case Problem::WritableByOthers:
        return caption(polish,
                       "Folder danych %1 może zmieniać każdy użytkownik tego komputera, więc notatki nie są w nim "
                       "bezpieczne. Program nie zostanie uruchomiony. Odbierz innym prawo zapisu do folderu "
                       "(chmod go-w %1) i uruchom program ponownie.",
                       "The data folder %1 can be changed by every user of this computer, so the notes are not safe "
                       "in it. The program does not start. Take the others' right to write in it away "
                       "(chmod go-w %1) and start the program again.")
            .arg(path);
    // Here check.who names a group and not a user, and the command takes the right away from the
    // group alone (g-w), where the case above takes it from group and others (go-w).
    case Problem::WritableByGroup:
        return caption(polish,
                       "Folder danych %1 mogą zmieniać członkowie grupy %2, więc notatki nie są w nim bezpieczne. "
                       "Program nie zostanie uruchomiony. Odbierz grupie prawo zapisu do folderu (chmod g-w %1) "
                       "i uruchom program ponownie.",
                       "The data folder %1 can be changed by the members of the group %2, so the notes are not safe "
                       "in it. The program does not start. Take the group's right to write in it away "
                       "(chmod g-w %1) and start the program again.")
            .arg(path, check.who);
    }
    // Reached for Problem::None only, as each other case returns its own text.
    return {};
}

// The counterpart of folder() for a single file: it does no checking itself but words the result
// in check, and is empty for Problem::None. The path is passed in separately because the text has
// to name the file.
QString file(const platform::FileCheck &check, const QString &path, bool polish)
{
    using Problem = platform::FileCheck::Problem;
    const QString shown = QDir::toNativeSeparators(path);
    switch (check.problem) {
    case Problem::None: break;
    // One text serves for pipes, devices and sockets alike, so it lists them all instead of saying
    // which one was found.
    case Problem::NotRegular:
        return caption(polish,
                       "Nie można uruchomić programu: %1 nie jest zwykłym plikiem (tę nazwę nosi potok nazwany, "
                       "urządzenie lub gniazdo). Usuń go lub zmień jego nazwę i uruchom program ponownie.",
                       "The program cannot start: %1 is not a regular file (a named pipe, a device or a socket has "
                       "its name). Remove it or give it another name, and start the program again.")
            .arg(shown);
    // Here check.who is the user who made the link, and the path shown is that of the link, which
    // is what the user has to remove.
    case Problem::ForeignLink:
        return caption(polish,
                       "Nie można uruchomić programu: %1 jest dowiązaniem symbolicznym utworzonym przez użytkownika "
                       "%2, a nie przez Ciebie, a program nie zapisuje przez takie dowiązania. Usuń je i uruchom "
                       "program ponownie.",
                       "The program cannot start: %1 is a symbolic link made by the user %2, not by you, and the "
                       "program does not write through such links. Remove it and start the program again.")
            .arg(shown, check.who);
    }
    return {};
}

// Words the state in which an attempt to take the lock ended; path, host name and detail all come
// from the lock object. An empty result does not always mean that the lock was taken: a running
// copy gives one as well.
QString lock(const platform::SingleInstance &lock, bool polish)
{
    using State = platform::SingleInstance::State;
    const QString path = QDir::toNativeSeparators(lock.path());
    switch (lock.state()) {
    // Held is success, and for a running copy that stays silent the text is in notAnswering(). A
    // caller that goes by the empty string alone could not tell these three states apart.
    case State::Unknown:
    case State::Held:
    case State::RunningCopy: break;
    // The host name has to be shown, since the user is asked to look on that computer before
    // removing the lock file.
    case State::OtherHost:
        return caption(polish,
                       "Nie można uruchomić programu: plik blokady %1 wskazuje, że z tego folderu danych korzysta "
                       "kopia programu na komputerze %2. Jeśli już tam nie działa, usuń plik %1 i uruchom program "
                       "ponownie.",
                       "The program cannot start: the lock file %1 says that a copy of the program on the computer "
                       "%2 uses this data folder. If it no longer runs there, remove the file %1 and start the "
                       "program again.")
            .arg(path, lock.otherHost());
    case State::Unreadable:
        return caption(polish,
                       "Nie można uruchomić programu: nie można odczytać pliku blokady %1 (%2). Jeśli żadna kopia "
                       "programu nie działa, usuń %1 i uruchom program ponownie.",
                       "The program cannot start: the lock file %1 cannot be read (%2). If no copy of the program "
                       "is running, remove %1 and start the program again.")
            .arg(path, lock.detail());
    // This text uses nothing but the path, so it asks about the two likely causes, a full disk and
    // a read-only folder.
    case State::CannotWrite:
        return caption(polish,
                       "Nie można uruchomić programu: nie można zapisać pliku %1. Czy dysk jest pełny albo folder "
                       "danych tylko do odczytu?",
                       "The program cannot start: the file %1 cannot be written. Is the disk full, or the data "
                       "folder read-only?")
            .arg(path);
    }
    return {};
}

// Takes the data folder itself and not the lock, because the user knows the running copy by its
// folder. Unlike the functions above it has no empty result, so it is to be called only once the
// other copy has failed to answer.
QString notAnswering(const QString &folder, bool polish)
{
    return caption(polish,
                   "Program już działa z folderem danych %1, ale nie odpowiada. Otwórz jego okno ikoną w zasobniku "
                   "systemowym albo zakończ go i uruchom program ponownie.",
                   "The program already runs with the data folder %1 but does not answer. Open its window from its "
                   "icon in the tray, or end it and start the program again.")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace app::startupText
