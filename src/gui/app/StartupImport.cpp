// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/StartupImport.h"

#include "gui/app/StartupLanguage.h"

#include "core/common/Captions.h"
#include "core/notes/MdbImport.h"
#include "gui/platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <climits>

using common::caption;
using notes::access::Fault;

namespace {

// From this size on the progress dialog shows at once; smaller files show it
// only when the import turns out to take a while.
constexpr qint64 largeFile = 512 * 1024;
// Milliseconds, as QProgressDialog::setMinimumDuration takes them. The size test is inclusive: a
// file of 524288 bytes gets a delay of 0, one of 524287 bytes gets these 2000.
constexpr int showSmallAfterMs = 2000;

// The interface language is not read yet at this point of start-up; the
// stored choice is taken straight from the settings file. Notes come over
// from the Windows version, whose users chose Polish unless they said
// otherwise.
bool polishLanguage(const QString &settingsPath)
{
    // storedPolish gives an empty value when the settings file is absent, is not a regular file or
    // is too short to hold the language; all of these end as Polish here. Only a stored language
    // other than Polish gives false.
    return app::storedPolish(settingsPath).value_or(true);
}

// Gives the clause that importAccessNotes puts after the colon of its failure message, so the
// texts start in lower case and carry no final full stop. Which fields of r are read depends on
// r.fault; dbPath serves only the two faults that concern the new database.
QString reason(bool polish, const notes::access::Result &r, const QString &dbPath)
{
    const QString table = r.table;
    switch (r.fault) {
    case Fault::CannotOpen:
        return caption(polish, "nie można go otworzyć (%1)", "the file cannot be opened (%1)").arg(r.detail);
    case Fault::NotAccess:
        return caption(polish, "to nie jest baza danych programu Access", "it is not an Access database");
    case Fault::CutShort:
        return caption(polish, "plik jest krótszy, niż wynika z jego zawartości; wygląda na niepełną kopię",
                       "the file is shorter than its own contents say; it looks like an incomplete copy");
    case Fault::OldVersion:
        return caption(polish,
                       "to baza w formacie Access 97, którego program nie odczytuje; zapisz ją w programie Access "
                       "w formacie 2000 lub nowszym",
                       "it is in the Access 97 format, which cannot be read; save it in Access in the 2000 format "
                       "or a later one");
    case Fault::Damaged:
        // An empty table name means the damage was not tied to one table, so the text speaks of
        // the file as a whole.
        return table.isEmpty() ? caption(polish, "plik jest uszkodzony: nie da się odczytać jego budowy",
                                         "the file is damaged: its structure cannot be read")
                               : caption(polish, "plik jest uszkodzony: nie da się odczytać budowy tabeli %1",
                                         "the file is damaged: the structure of table %1 cannot be read")
                                     .arg(table);
    case Fault::MissingTable: return caption(polish, "brak w nim tabeli %1", "it holds no table %1").arg(table);
    case Fault::MissingColumn:
        return caption(polish, "w tabeli %1 brak kolumny %2", "table %1 has no column %2").arg(table, r.column);
    case Fault::ColumnType:
        // The placeholders are numbered by meaning, %1 the table and %2 the column, so one
        // argument list fits both languages although the sentences name them in a different order.
        return caption(polish, "kolumna %2 tabeli %1 ma nieoczekiwany typ",
                       "column %2 of table %1 has an unexpected type")
            .arg(table, r.column);
    case Fault::UnreadableRow:
        // A negative row stands for a whole page that cannot be read. Row 0 is a real row and
        // takes the second text. Each branch has its own chain of arg() calls because the first
        // text has two placeholders and the second three.
        return r.row < 0 ? caption(polish, "strona %2 tabeli %1 jest nieczytelna", "page %2 of table %1 cannot be read")
                               .arg(table)
                               .arg(r.page)
                         : caption(polish, "wiersz %3 na stronie %2 tabeli %1 jest nieczytelny",
                                   "row %3 on page %2 of table %1 cannot be read")
                               .arg(table)
                               .arg(r.page)
                               .arg(r.row);
    case Fault::MissingKey:
        return caption(polish, "wiersz %3 na stronie %2 tabeli %1 nie ma identyfikatora",
                       "row %3 on page %2 of table %1 has no identyfikator")
            .arg(table)
            .arg(r.page)
            .arg(r.row);
    case Fault::DuplicateKey:
        return caption(polish, "identyfikator %2 występuje w tabeli %1 dwa razy",
                       "identyfikator %2 occurs twice in table %1")
            .arg(table)
            .arg(r.key.value_or(0));
    // The key is optional; 0 stands in when there is none, so that %3 is still filled.
    case Fault::ValueNotWhole:
        return caption(polish,
                       "tekstu w kolumnie %2 wiersza o identyfikatorze %3 tabeli %1 nie da się odczytać w całości",
                       "the text in column %2 of the row with identyfikator %3 in table %1 cannot be read whole")
            .arg(table, r.column)
            .arg(r.key.value_or(0));
    // The expected count goes in before the found one: with 120 expected and 118 found the text
    // reads "should hold 120 rows, but 118 can be read".
    case Fault::RowCount:
        return caption(polish, "tabela %1 powinna mieć %2 wierszy, a da się odczytać %3",
                       "table %1 should hold %2 rows, but %3 can be read")
            .arg(table)
            .arg(r.expected)
            .arg(r.found);
    // importAccessNotes has already turned back if this file was there before the import, so the
    // fault speaks of one that appeared after that check.
    case Fault::TargetExists:
        return caption(polish, "w międzyczasie w folderze pojawił się plik %1; zostawiono go bez zmian",
                       "meanwhile a file %1 appeared in the folder; it was left as it is")
            .arg(QDir::toNativeSeparators(dbPath));
    case Fault::WriteFailed:
        return caption(polish, "nie można zapisać nowej bazy notatek w folderze %1 (%2)",
                       "the new notes database cannot be written in the folder %1 (%2)")
            .arg(QDir::toNativeSeparators(QFileInfo(dbPath).absolutePath()), r.detail);
    // Neither has a text: importAccessNotes deals with success and cancelling before it asks for a
    // reason. With no default label, compilers can warn when a new Fault value is not handled
    // here.
    case Fault::None:
    case Fault::Cancelled: break;
    }
    return {};
}

// Builds the success message. The counts are turned into strings first so that all five values go
// into one arg() call, which fills the placeholders in a single pass; a path that happens to
// contain "%3" therefore stays as it is.
QString summary(bool polish, const notes::access::Counts &c, const QString &mdbPath, const QString &dbPath)
{
    QString text =
        caption(polish,
                "Notatki z pliku %1 zostały przeniesione do pliku %2.\n"
                "Tematy główne: %3\nTematy podrzędne: %4\nOpisy: %5",
                "The notes of %1 were brought over into %2.\n"
                "Main subjects: %3\nSecondary subjects: %4\nDescriptions: %5")
            .arg(QDir::toNativeSeparators(mdbPath), QDir::toNativeSeparators(dbPath), QString::number(c.mainSubjects),
                 QString::number(c.secondarySubjects), QString::number(c.descriptions));
    // The line about orphans is added only when there are some, since it would only puzzle the
    // user with a count of 0.
    if (c.orphans > 0)
        text += caption(polish, "\nWpisy bez tematu nadrzędnego: %1 (przeniesione, ale niewidoczne w spisie)",
                        "\nEntries whose parent is missing: %1 (brought over, but the outline does not show them)")
                    .arg(c.orphans);
    return text;
}

} // namespace

// Returns NotNeeded without a word to the user; the other two outcomes are returned only after a
// message box has told of them. The databases and the settings file are all looked up in
// dataFolder.
ImportOutcome importAccessNotes(QWidget *parent, const QString &dataFolder)
{
    const QDir folder(dataFolder);
    const QString mdbPath = folder.filePath(QStringLiteral("wexli.mdb"));
    const QString dbPath = folder.filePath(QStringLiteral("wexli.db"));
    const QFileInfo mdb(mdbPath);
    // QFileInfo::exists follows symbolic links and is false for one whose target is gone. The
    // extra isSymLink test makes such a wexli.db count as present, so no import is tried over it.
    if (!mdb.exists() || QFileInfo(dbPath).exists() || QFileInfo(dbPath).isSymLink())
        return ImportOutcome::NotNeeded;

    const bool polish = polishLanguage(folder.filePath(QStringLiteral("wexli.dat")));
    const QString shownPath = QDir::toNativeSeparators(mdbPath);

    // The range 0 to 1 is only a start, replaced when the callback first learns the total. A range
    // of 0 to 0 would show a busy indicator instead.
    QProgressDialog progress(
        caption(polish, "Przenoszenie notatek z pliku %1…", "Bringing over the notes of %1…").arg(shownPath),
        caption(polish, "Anuluj", "Cancel"), 0, 1, parent);
    progress.setObjectName(QStringLiteral("importProgress"));
    // In a modal QProgressDialog setValue also processes pending events; that is how a click on
    // Cancel is noticed while the import is still running.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(mdb.size() >= largeFile ? 0 : showSmallAfterMs);
    // Without these two settings the dialog would reset and hide itself as soon as the value
    // reached the maximum; it is to stay until close() below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // QProgressDialog measures from this first step at the minimum when it estimates whether the
    // work will outlast the minimum duration.
    progress.setValue(0);

    // The callback touches the dialog, so it has to run on the GUI thread. It returns false once
    // Cancel was pressed, and true to go on.
    const notes::access::Result result = notes::access::importFile(mdbPath, dbPath, [&](qint64 done, qint64 total) {
        // The maximum is set before the value, as a value of 40 would lie outside the starting
        // range of 0 to 1. The dialog counts in int, so both numbers are capped at 2147483647.
        if (progress.maximum() != total)
            progress.setMaximum(int(qMin<qint64>(total, INT_MAX)));
        progress.setValue(int(qMin<qint64>(done, INT_MAX)));
        return !progress.wasCanceled();
    });
    // QProgressDialog treats being closed as a cancel, so from here on the outcome is taken from
    // result and not from wasCanceled().
    progress.close();

    if (result.ok()) {
        platform::MessageBox::show(parent, summary(polish, result.counts, mdbPath, dbPath));
        return ImportOutcome::Imported;
    }
    // Tested before the general message, because reason() is empty for a cancel and would leave
    // nothing after the colon. The outcome is still Failed, as there is no wexli.db to go on with.
    if (result.fault == Fault::Cancelled) {
        platform::MessageBox::show(parent,
                                   caption(polish,
                                           "Przenoszenie notatek z pliku %1 zostało przerwane. Niczego nie "
                                           "zmieniono; program zostanie zamknięty, a przy następnym "
                                           "uruchomieniu spróbuje ponownie.",
                                           "The import of the notes of %1 was cancelled. Nothing was changed; "
                                           "the program closes now and tries again at the next start.")
                                       .arg(shownPath));
        return ImportOutcome::Failed;
    }
    // One arg() call takes both strings, so a percent sign inside the reason is not mistaken for a
    // placeholder; %1 is filled in both places where it occurs.
    platform::MessageBox::show(
        parent,
        caption(polish,
                "Nie można przenieść notatek z pliku %1: %2.\n\n"
                "Niczego nie zmieniono; program zostanie zamknięty. Aby zacząć z pustym notatnikiem, przenieś "
                "plik %1 w inne miejsce. Jeśli plik zostanie na miejscu, program spróbuje ponownie przy "
                "następnym uruchomieniu.",
                "The notes of %1 cannot be imported: %2.\n\n"
                "Nothing was changed; the program closes now. To start with an empty notebook, move %1 "
                "somewhere else. If the file stays where it is, the program tries again at the next start.")
            .arg(shownPath, reason(polish, result, dbPath)));
    return ImportOutcome::Failed;
}
