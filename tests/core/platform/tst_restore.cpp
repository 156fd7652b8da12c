// SPDX-License-Identifier: GPL-3.0-or-later
// Going back to a day's backup from the program: the current files move
// aside whole, journal included, so that a crash's journal can never be
// played back into the restored copy; nothing is deleted, and a copy that
// fails its check changes nothing.
#include "support/TestSupport.h"

#include "core/platform/Backup.h"
#include "core/platform/Clock.h"
#include "core/platform/Database.h"
#include "core/platform/Restore.h"

#include <QDir>
#include <QTest>

#include <sqlite3.h>

#include <map>

using namespace testsupport;
using platform::restore::Result;

namespace {

// Two days after the backup, so that a mix-up of the two dates shows in the names of folders.
const QDate today(2026, 12, 22);
const QDate backupDay(2026, 12, 20);

// Descriptions named name-1 … name-count, each with a note of 2 KB.
void writeNotes(const QString &path, const QString &name, int count)
{
    // The rows in lista1 and lista2 come first because each note refers to list 1. "%1" stands
    // twice in the insert and gets the number in both places; "%.2048c" is no place marker for
    // arg() and reaches SQLite, which repeats the x 2048 times.
    QString sql = QStringLiteral("insert into lista1 values (1, 'a'); insert into lista2 values (1, 1, 'b');");
    for (int i = 1; i <= count; ++i)
        sql += QStringLiteral("insert into lista3 values (%1, 1, '%2-%1', printf('%.2048c', 'x'));").arg(i).arg(name);
    execSql(path, sql);
}

// Reads through the engine, so a journal left beside the file would take effect here, as it would
// for the program. The order by number makes the list fit for comparison.
QStringList descriptions(const QString &path)
{
    auto db = platform::Database::open(path, false);
    QStringList out;
    auto stmt = db->prepare(QStringLiteral("select nazwa3 from lista3 order by identyfikator"));
    // The text pointer is good only until the next step, so each name is copied into a QString at
    // once.
    while (sqlite3_step(stmt.get()) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), 0)));
    return out;
}

// The files a crash in the middle of a large delete leaves: the database
// with some pages written and the hot journal that holds their old contents.
std::pair<QByteArray, QByteArray> crashedMidDelete(const QString &folder)
{
    // 300 notes of 2 KB are far more than the ten pages the cache may hold, so the delete has to
    // write changed pages to the file before it is committed. SQLite first saves their old
    // contents in the journal.
    const QString path = QDir(folder).filePath(QStringLiteral("crashed.db"));
    writeNotes(path, QStringLiteral("current"), 300);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "pragma cache_size = 10; begin; delete from lista3 where identyfikator > 2;", nullptr, nullptr,
                 nullptr);
    // Both files must be read while the transaction is open: the rollback below puts the old pages
    // back and ends the journal.
    const std::pair<QByteArray, QByteArray> files{readFile(path), readFile(path + QStringLiteral("-journal"))};
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return files;
}

// Maps each file name to its bytes, so comparing two results finds added, missing and changed
// files at once.
std::map<QString, QByteArray> contents(const QString &folder)
{
    std::map<QString, QByteArray> out;
    for (const QString &name : filesUnder(folder))
        out[name] = readFile(QDir(folder).filePath(name));
    return out;
}

QString dayFile(const DataFolder &data, const QString &name)
{
    return QDir(platform::backup::dayFolder(data.path(), backupDay)).filePath(name);
}

} // namespace

// Each test builds its own data folder, runs restoreDay or days on it and compares the files by
// their bytes. The clock is fixed because the name of the folder for the files moved aside is made
// from it.
class tst_restore final : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row; 14:05:09 appears as 140509 in the expected folder
    // names.
    void init() { platform::Clock::setNow(QDateTime(today, QTime(14, 5, 9))); }
    // Runs after failed tests too, so the fixed time is not carried on.
    void cleanup() { platform::Clock::setNow({}); }

    void listsTheDaysNewestFirst()
    {
        DataFolder data;
        const QString backups = platform::backup::folder(data.path());
        // Made out of order, so that the sorting is tested. The last three must be left out: two
        // are no dates, and 2026-13-01 only looks like one, as there is no month 13.
        for (const char *name : {"2026-12-18", "2026-12-21", "2026-12-20", ".partial-Xy12Zq", "notes", "2026-13-01"})
            QVERIFY(QDir().mkpath(backups + QLatin1Char('/') + QLatin1String(name)));
        // A file and a link with the name of a day do not count either; only real folders do.
        writeFile(backups + QStringLiteral("/2026-12-19"), "a file");
        QVERIFY(QFile::link(backups + QStringLiteral("/2026-12-21"), backups + QStringLiteral("/2026-12-22")));
        QCOMPARE(platform::restore::days(data.path()),
                 (QList<QDate>{QDate(2026, 12, 21), QDate(2026, 12, 20), QDate(2026, 12, 18)}));
    }

    // The crash case: copied by hand beside the old journal, the engine
    // would roll the journal into the copy.
    void restoresTheDayPastAHotJournal()
    {
        DataFolder data;
        QTemporaryDir scratch;
        const auto [crashedDb, journal] = crashedMidDelete(scratch.path());
        const QString db = data.file(QStringLiteral("wexli.db"));
        writeFile(db, crashedDb);
        // SQLite finds a journal by its name, the database's name plus "-journal", so the pair has
        // to lie side by side under matching names.
        writeFile(db + QStringLiteral("-journal"), journal);
        // Makes sure the journal really is one the engine would play back; without that the test
        // would pass and prove nothing.
        QVERIFY(platform::inspectSqliteFile(db).recoveryPending);
        writeFile(data.file(QStringLiteral("kal.dat")), "current reminders");
        writeFile(data.file(QStringLiteral("wexli.dat")), "current settings");
        writeFile(data.file(QStringLiteral("wexli.lock")), "");
        QVERIFY(QDir().mkpath(platform::backup::dayFolder(data.path(), backupDay)));
        writeNotes(dayFile(data, QStringLiteral("wexli.db")), QStringLiteral("kopia"), 7);
        writeFile(dayFile(data, QStringLiteral("kal.dat")), "reminders of the day");
        // Taken before the restore, to show later that the backup itself was only read.
        const auto day = contents(platform::backup::dayFolder(data.path(), backupDay));

        const Result r = platform::restore::restoreDay(data.path(), backupDay);
        QCOMPARE(r.outcome, Result::Outcome::Restored);
        // The database comes first, and wexli.dat is not listed because the day has no copy of it.
        QCOMPARE(r.restored, (QStringList{QStringLiteral("wexli.db"), QStringLiteral("kal.dat")}));
        QCOMPARE(r.aside, data.file(QStringLiteral("before-restore-2026-12-22-140509")));

        QCOMPARE(descriptions(db),
                 (QStringList{"kopia-1", "kopia-2", "kopia-3", "kopia-4", "kopia-5", "kopia-6", "kopia-7"}));
        // Equal to the last byte: had the old journal been played back, pages of the 300 current
        // notes would be in here.
        QCOMPARE(readFile(db), day.at(QStringLiteral("wexli.db")));
        QCOMPARE(readFile(data.file(QStringLiteral("kal.dat"))), QByteArray("reminders of the day"));
        // The day had no settings file: the current one stays.
        QCOMPARE(readFile(data.file(QStringLiteral("wexli.dat"))), QByteArray("current settings"));
        QVERIFY(!QFileInfo::exists(db + QStringLiteral("-journal")));
        // The crashed database and its journal stay together and unchanged, so the state before
        // the restore can still be recovered from them. Settings and lock file were not replaced
        // and so are not here.
        QCOMPARE(contents(r.aside),
                 (std::map<QString, QByteArray>{{QStringLiteral("kal.dat"), "current reminders"},
                                                {QStringLiteral("wexli.db"), crashedDb},
                                                {QStringLiteral("wexli.db-journal"), journal}}));
        // The old files hold the user's notes, so neither the group nor others may read the
        // folder.
        QCOMPARE(QFileInfo(r.aside).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(contents(platform::backup::dayFolder(data.path(), backupDay)), day);
        // Hidden entries are listed as well, so a temporary file left over from placing the copies
        // would be noticed.
        QCOMPARE(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"backups", "before-restore-2026-12-22-140509", "kal.dat", "wexli.dat", "wexli.db",
                              "wexli.lock"}));

        // Restored a second time the same second, the first aside stays.
        const Result again = platform::restore::restoreDay(data.path(), backupDay);
        QCOMPARE(again.outcome, Result::Outcome::Restored);
        // The clock stands still, so the plain name is already taken and a number is added.
        QCOMPARE(again.aside, data.file(QStringLiteral("before-restore-2026-12-22-140509-2")));
        QCOMPARE(contents(r.aside).size(), size_t(3));
    }

    void refusedRestoreChangesNothing_data()
    {
        QTest::addColumn<QString>("dayDb"); // "": no database in the day's folder; "none": no folder
        // Kept as int so that the enum needs no meta type of its own.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("detail");
        QTest::newRow("no such day") << "none" << int(Result::Outcome::NoBackup) << "";
        QTest::newRow("an empty day") << "" << int(Result::Outcome::NoBackup) << "";
        QTest::newRow("copy cut short") << "cut" << int(Result::Outcome::BadCopy)
                                        << "it is shorter than its own contents say";
        // An empty detail means that the wording is not fixed; for a bad copy the test still wants
        // some reason to be given.
        QTest::newRow("copy with a damaged page") << "page" << int(Result::Outcome::BadCopy) << "";
        QTest::newRow("backups folder everyone can write") << "open" << int(Result::Outcome::Untrusted) << "";
        QTest::newRow("copy that is text") << "text" << int(Result::Outcome::BadCopy) << "it is not a database";
    }
    void refusedRestoreChangesNothing()
    {
        QFETCH(QString, dayDb);
        QFETCH(int, outcome);
        QFETCH(QString, detail);
        DataFolder data;
        writeNotes(data.file(QStringLiteral("wexli.db")), QStringLiteral("current"), 3);
        writeFile(data.file(QStringLiteral("kal.dat")), "current reminders");
        const QString dayFolder = platform::backup::dayFolder(data.path(), backupDay);
        if (dayDb != QLatin1String("none"))
            QVERIFY(QDir().mkpath(dayFolder));
        if (dayDb == QLatin1String("cut") || dayDb == QLatin1String("page")) {
            writeNotes(dayFile(data, QStringLiteral("wexli.db")), QStringLiteral("kopia"), 40);
            QByteArray bytes = readFile(dayFile(data, QStringLiteral("wexli.db")));
            // "cut" drops the last 4096 bytes while the header still gives the old page count.
            // "page" overwrites the 4096 bytes before the last 4096 with 0xff and keeps the
            // length, so a check of the size cannot find it and the contents must be read.
            if (dayDb == QLatin1String("cut"))
                bytes.chop(4096);
            else
                bytes.replace(bytes.size() - 2 * 4096, 4096, QByteArray(4096, char(0xff)));
            writeFile(dayFile(data, QStringLiteral("wexli.db")), bytes);
            writeFile(dayFile(data, QStringLiteral("kal.dat")), "reminders of the day");
        } else if (dayDb == QLatin1String("open")) {
            writeNotes(dayFile(data, QStringLiteral("wexli.db")), QStringLiteral("kopia"), 2);
            // The hex digits are Qt's flags for owner, user, group and others, 7 being read, write
            // and run. The copy itself is sound, so only the folder's permissions can be the
            // reason to refuse.
            QVERIFY(QFile::setPermissions(platform::backup::folder(data.path()), QFileDevice::Permissions(0x7777)));
        } else if (dayDb == QLatin1String("text")) {
            writeFile(dayFile(data, QStringLiteral("wexli.db")), "not a database");
        }
        // Taken after all the damage is done, so that it holds the state restoreDay is given.
        const auto before = contents(data.path());

        const Result r = platform::restore::restoreDay(data.path(), backupDay);
        QCOMPARE(int(r.outcome), outcome);
        if (!detail.isEmpty())
            QCOMPARE(r.detail, detail);
        else if (outcome == int(Result::Outcome::BadCopy))
            QVERIFY(!r.detail.isEmpty());
        // No folder may be reported, since a refusal has to come before the first file is moved.
        QVERIFY(r.aside.isEmpty());
        QVERIFY(r.restored.isEmpty());
        QCOMPARE(contents(data.path()), before);
    }

    // A copy that cannot be put in place puts the current files back.
    void failedPlacementPutsTheCurrentFilesBack()
    {
        DataFolder data;
        writeNotes(data.file(QStringLiteral("wexli.db")), QStringLiteral("current"), 3);
        writeFile(data.file(QStringLiteral("kal.dat")), "current reminders");
        QVERIFY(QDir().mkpath(platform::backup::dayFolder(data.path(), backupDay)));
        writeNotes(dayFile(data, QStringLiteral("wexli.db")), QStringLiteral("kopia"), 2);
        writeFile(dayFile(data, QStringLiteral("kal.dat")), "reminders of the day");
        // A folder where the copy is first written stands in the way.
        QVERIFY(QDir().mkdir(data.file(QStringLiteral(".restoring-kal.dat"))));
        // With something inside it, the folder cannot be removed by a plain rmdir or replaced by a
        // file. The database comes before kal.dat in the order of restoring, so this failure falls
        // in the middle of the work.
        QVERIFY(QDir().mkdir(data.file(QStringLiteral(".restoring-kal.dat/x"))));
        const auto before = contents(data.path());

        const Result r = platform::restore::restoreDay(data.path(), backupDay);
        QCOMPARE(r.outcome, Result::Outcome::NotPlaced);
        // Names the file that was to be replaced, not the temporary one that stood in the way.
        QCOMPARE(r.file, data.file(QStringLiteral("kal.dat")));
        QVERIFY(r.aside.isEmpty());
        // Covers the day's folder and the current files together: the old database is back too,
        // though the obstacle concerned only kal.dat.
        QCOMPARE(contents(data.path()), before);
        // Equal bytes are not quite enough: opening the database also shows that no journal beside
        // it changes what is read.
        QCOMPARE(descriptions(data.file(QStringLiteral("wexli.db"))),
                 (QStringList{"current-1", "current-2", "current-3"}));
    }
};

// Files and SQLite need no display, so a core application will do.
QTEST_GUILESS_MAIN(tst_restore)
#include "tst_restore.moc"
