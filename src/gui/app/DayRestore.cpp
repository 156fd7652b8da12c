// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/DayRestore.h"

#include "core/common/Captions.h"
#include "core/common/SystemReason.h"
#include "core/platform/Backup.h"
#include "core/platform/Restore.h"
#include "gui/platform/MessageBox.h"

#include <QDate>
#include <QDir>

namespace app {

namespace {

using common::caption;
using platform::restore::Result;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Reads the days afresh for each message. They are joined in the form 2024-05-01, 2024-05-02, the
// form in which restoreAtStart() expects a day to be typed. With no backups a word takes the place
// of the list, so the sentence does not end in a gap.
QString dayList(const QString &dataFolder, bool polish)
{
    QStringList names;
    for (const QDate &day : platform::restore::days(dataFolder))
        names << day.toString(Qt::ISODate);
    return names.isEmpty() ? caption(polish, "żadnego", "none") : names.join(QStringLiteral(", "));
}

// Why, in the language of the sentence it goes into; the engine's own
// verdict on a damaged copy is the one text that stays as it is.
QString reasonText(const Result &r, bool polish)
{
    using Check = Result::Check;
    switch (r.check) {
    // Leaves the switch for the last line, which passes on the detail as it stands.
    case Check::None: break;
    case Check::CutShort:
        return caption(polish, "jest krótszy, niż wynika z jego zawartości", "it is shorter than its own contents say");
    case Check::BadHeader:
        return caption(polish, "jego nagłówek nie jest nagłówkiem poprawnej bazy danych",
                       "its header is not that of a sound database");
    case Check::NotADatabase: return caption(polish, "to nie jest baza danych", "it is not a database");
    case Check::JournalPending:
        return caption(polish, "leżący obok dziennik zmian zostałby w nim odtworzony",
                       "a journal beside it would be played back into it");
    case Check::Engine:
        // The marker is filled here, before the text goes into the outer sentence, which has a %1
        // of its own.
        return caption(polish, "baza danych nie daje się odczytać w całości: %1",
                       "the database cannot be read whole: %1")
            .arg(r.detail);
    // The reason is an error number from the system, worded in the asked language.
    case Check::System: return common::systemReason(r.errorNumber, polish);
    }
    return r.detail;
}

// Where the files that a failed restore could not move back were left, if any.
QString leftAside(const Result &r, bool polish)
{
    // An empty string lets the callers append the result without a test. Otherwise the text begins
    // with a space, since it follows a finished sentence.
    if (r.aside.isEmpty())
        return {};
    return caption(polish, " Pliki, których nie dało się cofnąć, są w folderze %1.",
                   " Files that could not be moved back are in the folder %1.")
        .arg(native(r.aside));
}

// Turns the result into one message for the user. Both languages use the same marker numbers for
// the same values, so a single arg() call serves either; a change to the markers of one sentence
// has to be made in the other as well.
QString outcomeText(const Result &r, const QString &dataFolder, const QString &day, bool polish)
{
    switch (r.outcome) {
    case Result::Outcome::Restored:
        // Here the aside folder holds the files that were current before the restore, whereas
        // leftAside() uses it for files that could not be moved back.
        return caption(polish,
                       "Przywrócono kopię zapasową z dnia %1 (%2). Dotychczasowe pliki są w folderze %3; nic nie "
                       "zostało usunięte.",
                       "The backup of %1 was put in place (%2). The files that were current are in the folder %3; "
                       "nothing was deleted.")
            .arg(day, r.restored.join(QStringLiteral(", ")), native(r.aside));
    case Result::Outcome::NoBackup:
        // The folder and the days that do exist are named, so that the user can choose another day
        // from the message alone.
        return caption(polish,
                       "Nie ma kopii zapasowej z dnia %1 w folderze %2. Kopie są z dni: %3. Nic nie zostało "
                       "zmienione.",
                       "There is no backup of %1 in the folder %2. Backups exist for the days: %3. Nothing was "
                       "changed.")
            .arg(day, native(platform::backup::folder(dataFolder)), dayList(dataFolder, polish));
    case Result::Outcome::Untrusted:
        // In this outcome the result's file is shown as the backup folder itself, not as a file
        // within it.
        return caption(polish,
                       "Folder kopii zapasowych %1 należy do innego użytkownika albo mogą w nim zapisywać inni, więc "
                       "kopii z niego nie przywrócono. Nic nie zostało zmienione.",
                       "The backup folder %1 belongs to another user or others can write into it, so no copy was "
                       "taken from it. Nothing was changed.")
            .arg(native(r.file));
    case Result::Outcome::BadCopy:
        // All four values are put in by one pass, so a "%4" inside the engine's own text or a file
        // name is not taken for a marker.
        return caption(polish,
                       "Kopii z dnia %1 nie można przywrócić: plik %2 jest uszkodzony (%3). Nic nie zostało "
                       "zmienione. Kopie są z dni: %4.",
                       "The backup of %1 cannot be put in place: the file %2 is damaged (%3). Nothing was changed. "
                       "Backups exist for the days: %4.")
            .arg(day, native(r.file), reasonText(r, polish), dayList(dataFolder, polish));
    case Result::Outcome::NotMoved:
        // The sentence about files left aside is added after arg() has run, so the folder name in
        // it is not searched for markers.
        return caption(polish,
                       "Kopii z dnia %1 nie przywrócono: pliku %2 nie można było przenieść na bok (%3). Nic nie "
                       "zostało zmienione.",
                       "The backup of %1 was not put in place: the file %2 could not be moved aside (%3). Nothing "
                       "was changed.")
                   .arg(day, native(r.file), reasonText(r, polish))
            + leftAside(r, polish);
    case Result::Outcome::NotPlaced:
        // Differs from the case above in how far the restore got: the current files had been moved
        // aside and a copy could not be placed.
        return caption(polish,
                       "Kopii z dnia %1 nie przywrócono: pliku %2 nie można było umieścić na miejscu (%3). "
                       "Dotychczasowe pliki wróciły na swoje miejsca.",
                       "The backup of %1 was not put in place: the file %2 could not be placed (%3). The files that "
                       "were current are back in their places.")
                   .arg(day, native(r.file), reasonText(r, polish))
            + leftAside(r, polish);
    }
    // Reached only by a value outside the cases above.
    return {};
}

} // namespace

bool restoreAtStart(const QString &dataFolder, const QString &dayText, bool polish)
{
    // Checks the form and the calendar together: 2024-02-30 has the right form but is no real day,
    // so it gives an invalid date and the message below.
    const QDate day = QDate::fromString(dayText, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) {
        // No parent window is given for the box, here or below. The text is quoted back as typed,
        // next to the days that can be chosen.
        platform::MessageBox::show(nullptr,
                                   caption(polish, "„%1” nie jest datą w postaci RRRR-MM-DD. Kopie są z dni: %2.",
                                           "\"%1\" is not a date of the form YYYY-MM-DD. Backups exist for the "
                                           "days: %2.")
                                       .arg(dayText, dayList(dataFolder, polish)));
        return false;
    }
    // Nothing is restored before this point, so a mistyped day leaves the data alone.
    const Result r = platform::restore::restoreDay(dataFolder, day);
    // The user is told of success and failure alike, before the caller acts on the returned value.
    platform::MessageBox::show(nullptr, outcomeText(r, dataFolder, day.toString(Qt::ISODate), polish));
    return r.outcome == Result::Outcome::Restored;
}

QString restoreWhileRunningText(bool polish)
{
    // Only returns the text. Unlike restoreAtStart() it shows no box and does not touch the data
    // folder, so the caller decides how to present it.
    return caption(polish,
                   "Program już działa, a kopię zapasową można przywrócić tylko wtedy, gdy nie jest uruchomiony. "
                   "Wybierz „Przywróć dzień…” w menu ikony w zasobniku albo zakończ program („Zakończ”) i uruchom "
                   "go ponownie z --restore.",
                   "The program is running, and a backup can be put in place only while it is not. Choose \"Restore "
                   "a day…\" in the tray icon's menu, or end the program (\"Exit\") and start it again with "
                   "--restore.");
}

} // namespace app
