// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/Schema.h"

#include "core/common/Captions.h"
#include "core/common/SystemReason.h"
#include "core/notes/WriteFailure.h"
#include "core/platform/Backup.h"
#include "core/platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>

namespace notes {

namespace {

// Finds or makes the notes database and brings it to the current layout, or says in Polish and
// English why it cannot. openNotesDatabase judges the file by its header before the engine opens
// it, then looks at the tables inside and goes on to createSchema, to upgradeSchema or straight to
// the finished connection. Both of those send their SQL through run, which rolls back on an error.
// The text below is the outline alone and layout2Sql is what layout 2 adds: a new file gets both,
// an older one only the second. So a table added here alone would be absent from upgraded files.
const char schemaSql[] = R"sql(
create table lista1 (
    identyfikator integer primary key autoincrement,
    nazwa1 text not null default ''
);
create table lista2 (
    identyfikator integer primary key autoincrement,
    identyfikatorlisty1 integer not null default 0,
    nazwa2 text not null default ''
);
create table lista3 (
    identyfikator integer primary key autoincrement,
    identyfikatorlisty2 integer not null default 0,
    nazwa3 text not null default '',
    tekst longtext not null default ''
);
create index lista2_identyfikatorlisty1 on lista2 (identyfikatorlisty1, identyfikator, nazwa2);
create index lista3_identyfikatorlisty2 on lista3 (identyfikatorlisty2, identyfikator, nazwa3);
)sql";

// The tables that layout 2 adds. An entry deleted at any level is one row
// of trash, saying where it stood: its level, its own key, its parent's key
// (0 for a main subject), its position among its siblings at the time and
// when it went. The rows it took along keep their keys and columns in the
// trash_lista tables, so a restore puts them back unchanged under the same
// keys (never reused, so still free), and the versions and drafts, which
// name descriptions by key, still belong to them. Times are seconds since
// 1970 (UTC).
const char layout2Sql[] = R"sql(
create table trash (
    id integer primary key autoincrement,
    level integer not null check (level between 1 and 3),
    entry_key integer not null,
    parent_key integer not null default 0,
    position integer not null default 0,
    deleted_at integer not null
);
create table trash_lista1 (
    trash_id integer not null references trash (id),
    identyfikator integer not null,
    nazwa1 text not null default ''
);
create table trash_lista2 (
    trash_id integer not null references trash (id),
    identyfikator integer not null,
    identyfikatorlisty1 integer not null default 0,
    nazwa2 text not null default ''
);
create table trash_lista3 (
    trash_id integer not null references trash (id),
    identyfikator integer not null,
    identyfikatorlisty2 integer not null default 0,
    nazwa3 text not null default '',
    tekst longtext not null default ''
);
create index trash_deleted_at on trash (deleted_at);
create index trash_lista1_trash_id on trash_lista1 (trash_id);
create index trash_lista2_trash_id on trash_lista2 (trash_id);
create index trash_lista3_trash_id on trash_lista3 (trash_id);

create table note_versions (
    id integer primary key autoincrement,
    description_key integer not null,
    tekst longtext not null default '',
    saved_at integer not null
);
create index note_versions_description on note_versions (description_key, id);

create table note_drafts (
    id integer primary key autoincrement,
    description_key integer not null,
    tekst longtext not null default '',
    written_at integer not null
);
create index note_drafts_description on note_drafts (description_key, id);
)sql";

// Runs one or more statements separated by semicolons and stops at the first that fails. The
// failure ends the whole transaction, also one begun by an earlier call, so a caller that catches
// the DbError has nothing left to roll back.
void run(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Message and extended code are both copied before the message is freed and the rollback
        // runs, because the rollback is a call on the same connection and replaces its latest
        // error. The engine may fail without giving a message of its own; then the connection's
        // text is used.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        const int code = sqlite3_extended_errcode(db);
        sqlite3_free(error);
        // The result is ignored on purpose: if "begin immediate" itself failed, no transaction is
        // open and the rollback only reports that.
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        throw platform::DbError(message, code, platform::DbError::Action::Write);
    }
}

QByteArray stamp(int version)
{
    return QByteArray("pragma user_version = ") + QByteArray::number(version) + ';';
}

} // namespace

// The base class gets the English text. describe is handed the parameters and not the members,
// since no member is set yet while the base is being built.
NotesFileError::NotesFileError(Problem problem, const QString &path, const QString &detail, int reason)
    : platform::DbError(describe(problem, path, detail, reason, false)),
      m_problem(problem),
      m_path(path),
      m_detail(detail),
      m_reason(reason)
{
}

NotesFileError::NotesFileError(Problem problem, const QString &path, const QString &detail)
    : NotesFileError(problem, path, detail, 0)
{
}

// For details worded differently in each language. The English one goes through the other
// constructor and into the base text; the Polish one is set in the body, because a delegating
// constructor cannot initialise members itself. With the shorter constructors it stays null, which
// text() takes as a sign to use the one detail for both languages.
NotesFileError::NotesFileError(Problem problem, const QString &path, const QString &polishDetail,
                               const QString &englishDetail)
    : NotesFileError(problem, path, englishDetail, 0)
{
    m_polishDetail = polishDetail;
}

// Both wordings are made now, while the engine's error is at hand, so text() can later answer in
// either language without keeping the cause.
NotesFileError NotesFileError::fromEngine(Problem problem, const QString &path, const platform::DbError &cause)
{
    const WriteFailure kind = writeFailure(cause);
    return NotesFileError(problem, path, shortReason(kind, cause, true), shortReason(kind, cause, false));
}

// The kind of damage travels as a plain int in the reason, which describe casts back to Damage for
// this problem. For ReadOnly the same field holds a platform::WriteBlock, so a reason has a
// meaning only together with its problem.
NotesFileError NotesFileError::damaged(const QString &path, Damage damage)
{
    return NotesFileError(Problem::Damaged, path, {}, int(damage));
}

NotesFileError NotesFileError::readOnly(const QString &path, platform::WriteBlock why)
{
    return NotesFileError(Problem::ReadOnly, path, {}, int(why));
}

// Builds the message anew at each call from the stored parts. The test is for null and not for
// empty: a Polish detail that was given but is empty is still used, and only one never given falls
// back to the common detail.
QString NotesFileError::text(bool polish) const
{
    return describe(m_problem, m_path, polish && !m_polishDetail.isNull() ? m_polishDetail : m_detail, m_reason,
                    polish);
}

// Holds the wording of each problem. The detail ends up inside a sentence, so it should come
// without a full stop. Path and detail are filled in by one arg call, which replaces all the
// markers in a single pass; with two calls in a row, a path containing "%2" would be taken for a
// marker by the second.
QString NotesFileError::describe(Problem problem, const QString &file, const QString &detail, int reason, bool polish)
{
    using common::caption;
    const QString path = QDir::toNativeSeparators(file);
    switch (problem) {
    case Problem::CannotRead:
        return caption(polish,
                       "Nie można odczytać pliku notatek %1: %2. Sprawdź plik i dysk, na którym leży, i uruchom "
                       "program ponownie.",
                       "The notes file %1 cannot be read: %2. Check the file and the disk it lies on, and start the "
                       "program again.")
            .arg(path, detail);
    case Problem::CannotCreate:
        return caption(polish,
                       "Nie można utworzyć pliku notatek %1: %2. Sprawdź, czy folder danych istnieje i można w nim "
                       "zapisywać, i uruchom program ponownie.",
                       "The notes file %1 cannot be created: %2. Check that the data folder exists and can be "
                       "written, and start the program again.")
            .arg(path, detail);
    case Problem::NotRegular:
        return caption(polish,
                       "Plik notatek %1 nie jest zwykłym plikiem (tę nazwę nosi folder, potok nazwany lub "
                       "urządzenie). Pozostawiono go bez zmian; usuń go lub zmień jego nazwę i uruchom program "
                       "ponownie.",
                       "The notes file %1 is not a regular file (a folder, a named pipe or a device has its name). "
                       "It was left as it is; remove it or give it another name, and start the program again.")
            .arg(path);
    case Problem::NotADatabase:
        return caption(polish,
                       "Plik %1 nie jest bazą notatek. Pozostawiono go bez zmian; aby zacząć z pustym notatnikiem, "
                       "przenieś go w inne miejsce.",
                       "The file %1 is not a notes database. It was left as it is; move it away to start with an "
                       "empty notebook.")
            .arg(path);
    case Problem::NotANotebook:
        return caption(polish,
                       "Baza danych %1 nie zawiera notatnika. Pozostawiono ją bez zmian; aby zacząć z pustym "
                       "notatnikiem, przenieś ją w inne miejsce.",
                       "The database %1 does not hold a notebook. It was left as it is; move it away to start with "
                       "an empty notebook.")
            .arg(path);
    case Problem::Foreign:
        return caption(polish,
                       "Baza danych %1 należy do innego programu. Pozostawiono ją bez zmian; aby zacząć z pustym "
                       "notatnikiem, przenieś ją w inne miejsce.",
                       "The database %1 belongs to another program. It was left as it is; move it away to start "
                       "with an empty notebook.")
            .arg(path);
    // The sentence is put together from parts: the kind of damage gives %2, and a hint at the
    // backups may follow.
    case Problem::Damaged: {
        QString how;
        switch (Damage(reason)) {
        case Damage::Header:
            how = caption(polish, "jego nagłówek nie jest nagłówkiem poprawnej bazy danych",
                          "its header is not that of a sound database");
            break;
        case Damage::CutShort:
            how = caption(polish, "jest krótszy, niż wynika z jego zawartości; wygląda na niepełną kopię",
                          "it is shorter than its own contents say; it looks like an incomplete copy");
            break;
        case Damage::Pages:
            how = caption(polish, "jego stron nie da się odczytać w całości", "its pages cannot be read whole");
            break;
        }
        QString text = caption(polish,
                               "Plik notatek %1 jest uszkodzony: %2. Pozostawiono go bez zmian. Umieść na jego "
                               "miejscu nieuszkodzoną kopię i uruchom program ponownie.",
                               "The notes file %1 is damaged: %2. It was left as it is. Put a sound copy in its "
                               "place and start the program again.")
                           .arg(path, how);
        // The backups are looked for beside the notes file, and the hint appears only if that
        // folder holds at least one subfolder. A folder that does not exist lists as empty, so the
        // user is not sent to a place with nothing in it. The hint has its own %1, filled before
        // it is appended, so the finished text before it is not scanned for markers again.
        const QString backups = platform::backup::folder(QFileInfo(file).absolutePath());
        if (!QDir(backups).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
            text += caption(polish, " Kopie z ostatnich dni są w folderze %1.",
                            " Copies from the last days are in the folder %1.")
                        .arg(QDir::toNativeSeparators(backups));
        return text;
    }
    case Problem::ReadOnly: {
        QString why;
        switch (platform::WriteBlock(reason)) {
        case platform::WriteBlock::Permissions:
            why = caption(polish, "plik jest tylko do odczytu (zezwól na zapis: chmod u+w)",
                          "the file is read-only (allow writing: chmod u+w)");
            break;
        case platform::WriteBlock::Immutable:
            why = caption(polish, "plik jest oznaczony jako niezmienny (zdejmij oznaczenie: chattr -i)",
                          "the file is marked immutable (take the mark off: chattr -i)");
            break;
        case platform::WriteBlock::ReadOnlyFileSystem:
            why = caption(polish, "plik leży w systemie plików zamontowanym tylko do odczytu",
                          "the file lies on a file system mounted read-only");
            break;
        }
        return caption(polish,
                       "Nie można zapisywać w pliku notatek %1: %2. Program zostanie zamknięty, aby nic z tego, "
                       "co napiszesz, nie przepadło. Uruchom go ponownie, gdy zapis będzie możliwy.",
                       "The notes file %1 cannot be written: %2. The program closes now, so that nothing you write "
                       "gets lost. Start it again once the file can be written.")
            .arg(path, why);
    }
    // Here the detail is the layout number found in the file. With schemaVersion at 2 and a file
    // stamped 3, the message says layout 3 and layouts up to 2. Digits read the same in both
    // languages, so one detail is enough.
    case Problem::Newer:
        return caption(polish,
                       "Plik notatek %1 zapisała nowsza wersja programu (układ %2; ta wersja zna układy do %3). "
                       "Pozostawiono go bez zmian. Uruchom nowszą wersję programu albo umieść na jego miejscu kopię "
                       "zapisaną przez tę wersję.",
                       "The notes file %1 was written by a newer version of the program (layout %2; this version "
                       "knows layouts up to %3). It was left as it is. Start the newer version, or put a copy "
                       "written by this version in its place.")
            .arg(path, detail, QString::number(schemaVersion));
    case Problem::NotUpgraded:
        return caption(polish,
                       "Pliku notatek %1 nie udało się przenieść do układu tej wersji programu (%2). Pozostawiono go "
                       "bez zmian. Zamknij inne programy, które mogą go używać, zadbaj o wolne miejsce na dysku i "
                       "uruchom program ponownie.",
                       "The notes file %1 could not be brought to this version's layout (%2). It was left as it is. "
                       "Close other programs that may use it, make sure the disk has free space, and start the "
                       "program again.")
            .arg(path, detail);
    case Problem::NoBackup:
        return caption(polish,
                       "Plik notatek %1 trzeba przenieść do układu tej wersji programu, a przedtem zrobić jego kopię "
                       "zapasową; kopia nie powstała: %2. Plik pozostawiono bez zmian. Zwolnij miejsce lub popraw "
                       "folder kopii %3 i uruchom program ponownie.",
                       "The notes file %1 must be brought to this version's layout, and a backup of it made first; "
                       "the backup was not made: %2. The file was left as it is. Free some space or mend the "
                       "backup folder %3, and start the program again.")
            .arg(path, detail, QDir::toNativeSeparators(platform::backup::folder(QFileInfo(file).absolutePath())));
    }
    // Reached only with a value that none of the cases handles; the message is then a null string.
    // A new Problem needs its own case above.
    return {};
}

// Tables, application id and layout stamp are written in one transaction, so a failure midway
// leaves the file without any of them and the next start can create them afresh. Meant for a
// database without tables: the create statements fail if a name is taken.
void createSchema(sqlite3 *db)
{
    run(db,
        QByteArray("begin;") + schemaSql + layout2Sql + QByteArray("pragma application_id = ")
            + QByteArray::number(applicationId) + ';' + stamp(schemaVersion) + QByteArray("commit;"));
}

// Reads the version again under the lock instead of taking the caller's, since another process may
// have upgraded the file in between. It does not write application_id, so a file that had 0 there
// keeps 0, and openNotesDatabase must go on accepting that value.
void upgradeSchema(sqlite3 *db)
{
    // Immediate: the version read and the tables added under one write lock.
    run(db, "begin immediate");
    sqlite3_stmt *raw = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "pragma user_version", -1, &raw, nullptr) == SQLITE_OK) {
        const platform::Statement stmt(raw);
        if (sqlite3_step(raw) == SQLITE_ROW)
            version = sqlite3_column_int(raw, 0);
    }
    if (version < 0) {
        // The error object is made before the rollback, which would replace the connection's
        // message and code.
        const platform::DbError error(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db),
                                      platform::DbError::Action::Read);
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        throw error;
    }
    // Layouts 0 (files made before the stamp) and 1 hold the outline only.
    QByteArray sql;
    // Each layout has its own step, compared with its own number, so that an old file passes
    // through all it lacks. Version 0 or 1 gets the layout 2 tables and the stamp; a file that
    // another process has meanwhile brought to schemaVersion gets neither, and only the commit
    // below is run.
    if (version < 2)
        sql += layout2Sql;
    if (version < schemaVersion)
        sql += stamp(schemaVersion);
    // The commit is part of the same run, so when it fails, for example on a full disk, the
    // rollback in run undoes the new tables and the stamp as well.
    run(db, sql + "commit;");
}

// The checks go from those that leave the file alone to those that need the engine, and nothing is
// created or upgraded until the file has passed them. Refusals and recognised failures leave as
// NotesFileError; other engine errors pass through as plain DbError.
std::unique_ptr<platform::Database> openNotesDatabase(const QString &path, const QString &backupDataFolder)
{
    using Kind = platform::SqliteFileFacts::Kind;
    using Problem = NotesFileError::Problem;
    const platform::SqliteFileFacts facts = platform::inspectSqliteFile(path);
    switch (facts.kind) {
    case Kind::Missing: {
        // The file is made here and not by the engine, so that its permissions are set before any
        // note is in it. It stays empty, which the engine accepts as a new database, and is closed
        // at the end of this block, before the engine opens it.
        QFile file(path);
        // Appending never cuts a file that appeared meanwhile; a link made by
        // the folder's owner is followed.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // Saved at once, because later calls may change errno before both wordings are made.
            const int error = errno;
            throw NotesFileError(Problem::CannotCreate, path, common::systemReason(error, true),
                                 common::systemReason(error, false));
        }
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        break;
    }
    case Kind::NotRegular: throw NotesFileError(Problem::NotRegular, path);
    // The detail takes the place of the path, so the message names the companion that is in the
    // way and not the notes file.
    case Kind::CompanionNotRegular: throw NotesFileError(Problem::NotRegular, facts.detail);
    case Kind::Unreadable:
        throw NotesFileError(Problem::CannotRead, path, common::systemReason(facts.errorNumber, true),
                             common::systemReason(facts.errorNumber, false));
    case Kind::NotSqlite: throw NotesFileError(Problem::NotADatabase, path);
    // The header check tells only two kinds of damage apart, and whatever is not Header is
    // reported as CutShort. Damage::Pages comes later, when the engine itself meets a page it
    // cannot use.
    case Kind::Damaged:
        throw NotesFileError::damaged(path,
                                      facts.damage == platform::SqliteFileFacts::Damage::Header
                                          ? NotesFileError::Damage::Header
                                          : NotesFileError::Damage::CutShort);
    // An application id other than 0 and ours is refused. Id 0 is let through without a
    // write-ahead log, to be judged by its tables further down, and refused with one. Our own id
    // passes either way and is then held against the newest known layout.
    case Kind::Sound:
        // Ours never uses a write-ahead log; opening another program's
        // database in that mode would fold its log into it.
        if ((facts.applicationId != 0 && facts.applicationId != quint32(applicationId))
            || (facts.writeAheadLog && facts.applicationId == 0))
            throw NotesFileError(Problem::Foreign, path);
        // Read from the header: the engine would play a journal back into it.
        if (facts.applicationId == quint32(applicationId) && facts.userVersion > quint32(schemaVersion))
            throw NotesFileError(Problem::Newer, path, QString::number(facts.userVersion));
        break;
    case Kind::Empty: break;
    }

    auto db = platform::Database::open(path, false);
    // Asked before the schema work, which may have to write, so that the user reads why the file
    // cannot be written and not an engine error from the middle of an upgrade.
    if (db->readOnly())
        throw NotesFileError::readOnly(path, platform::writeBlock(path));
    try {
        // The two counts decide what the file is. No objects at all means a new or empty database,
        // which gets the schema. All three lista tables mean a notebook, whatever else lies beside
        // them. Anything between is left alone: two of the three tables, or none of them but one
        // view (0 tables, 1 object), ends as NotANotebook.
        const qlonglong tables = db->scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' "
                                                           "and name in ('lista1', 'lista2', 'lista3')"))
                                     .toLongLong();
        const qlonglong objects =
            db->scalar(QStringLiteral("select count(*) from sqlite_master where name not like 'sqlite_%'"))
                .toLongLong();
        if (tables == 0 && objects == 0) {
            createSchema(db->handle());
        } else if (tables != 3) {
            throw NotesFileError(Problem::NotANotebook, path);
        } else {
            // The header check compared the version only for files with our application id. A file
            // with id 0 is compared here for the first time, so this test is not a mere
            // repetition.
            const qlonglong version = db->scalar(QStringLiteral("pragma user_version")).toLongLong();
            if (version > schemaVersion)
                throw NotesFileError(Problem::Newer, path, QString::number(version));
            if (version < schemaVersion) {
                // The day's copy keeps the file as the earlier version wrote it.
                const QDate today = platform::Clock::today();
                // The copy must come before the upgrade, which changes the file. When one is due
                // and cannot be made, the upgrade does not start. Without a backup folder, or when
                // none is due today, the upgrade goes ahead with no new copy. makeDay answers with
                // an empty value on success.
                if (!backupDataFolder.isEmpty() && platform::backup::due(backupDataFolder, today)) {
                    platform::backup::Failure failure;
                    if (!platform::backup::makeDay(backupDataFolder, today, &failure).isEmpty())
                        throw NotesFileError(Problem::NoBackup, path, common::backupReason(failure, true),
                                             common::backupReason(failure, false));
                }
                // Damage and read failures are thrown on to the outer handlers, which report them
                // as Damaged and CannotRead. What remains, such as a lock held by another program
                // or a full disk, becomes NotUpgraded with the engine's reason.
                try {
                    upgradeSchema(db->handle());
                } catch (const platform::DbError &e) {
                    // Rolled back: the file is as the earlier version left it.
                    if (platform::isDamage(e.code()) || platform::isReadFailure(e.code()))
                        throw;
                    throw NotesFileError::fromEngine(Problem::NotUpgraded, path, e);
                }
            }
        }
    } catch (const NotesFileError &) {
        // This handler has to stand before the one for DbError, its base class; otherwise an error
        // already worded for the user would be sorted again by its code.
        throw;
    } catch (const platform::DbError &e) {
        if (platform::isDamage(e.code()))
            throw NotesFileError::damaged(path, NotesFileError::Damage::Pages);
        if (platform::isReadFailure(e.code()))
            throw NotesFileError::fromEngine(Problem::CannotRead, path, e);
        throw;
    }
    // Room for a long note's pages and a copy of them: with the engine's
    // 2 MB a save of megabytes spills to the file midway.
    sqlite3_exec(db->handle(), "pragma cache_size = -65536", nullptr, nullptr, nullptr);
    // Comes after the schema work, so the SQL of createSchema and upgradeSchema must not count on
    // anything registered here.
    registerSqlFunctions(db->handle());
    return db;
}

} // namespace notes
