// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of the notes file: an earlier one is upgraded in place, once,
// after the day's backup, leaving the outline's tables as they were; a later
// one, and a file whose journal or log is not a regular file, are refused
// and left exactly as they are.
#include "support/TestSupport.h"

#include "core/notes/Schema.h"
#include "core/platform/Backup.h"
#include "core/platform/Clock.h"
#include "core/platform/Database.h"

#include <QDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace testsupport;

namespace {

// One fixed day serves both as the clock's date and as the name of the day's backup folder, so the
// tests do not depend on when they run.
const QDate today(2026, 12, 22);

// Runs SQL on a file through the engine alone, as another program would.
void rawSql(const QString &path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    char *error = nullptr;
    // qFatal() ends the whole test program, since a file only partly set up would make the later
    // checks meaningless.
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("fixture SQL failed: %s", error ? error : "?");
    sqlite3_close(db);
}

void writeLayout1(const QString &path, const QByteArray &after = {})
{
    rawSql(path, readFile(dataPath(QStringLiteral("notebook-layout1.sql"))) + after);
}

// What the previous release reads: the outline's definitions and rows.
QStringList outline(const platform::Database &db)
{
    QStringList out;
    // Choosing by tbl_name takes in the indexes and triggers on these tables too, so a change to
    // one of them shows as a difference.
    auto stmt = db.prepare(
        QStringLiteral("select sql from sqlite_master where tbl_name in ('lista1', 'lista2', 'lista3') order by name"));
    while (sqlite3_step(stmt.get()) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), 0)));
    for (const char *table : {"lista1", "lista2", "lista3"}) {
        auto rows = db.prepare(QStringLiteral("select * from %1 order by identyfikator").arg(QLatin1String(table)));
        while (sqlite3_step(rows.get()) == SQLITE_ROW) {
            QStringList row;
            // Each value is written as its SQLite type number and its bytes in hex, so values that
            // look alike stay apart. The text "1" becomes "331" and the integer 1 becomes "131"; a
            // null is "5" and an empty text "3".
            for (int i = 0; i < sqlite3_column_count(rows.get()); ++i)
                row << QString::number(sqlite3_column_type(rows.get(), i))
                        + QString::fromLatin1(QByteArray(static_cast<const char *>(sqlite3_column_blob(rows.get(), i)),
                                                         sqlite3_column_bytes(rows.get(), i))
                                                  .toHex());
            out << row.join(QLatin1Char('|'));
        }
    }
    return out;
}

QStringList tables(const platform::Database &db)
{
    QStringList out;
    // Names beginning with "sqlite_" belong to the engine's own tables and are left out.
    auto stmt = db.prepare(QStringLiteral(
        "select name from sqlite_master where type = 'table' and name not like 'sqlite_%' order by name"));
    while (sqlite3_step(stmt.get()) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), 0)));
    return out;
}

// Kept in the order of the query in tables(), by name, because the lists are compared entry by
// entry. A new table has to be put in at its sorted place.
const QStringList allTables = {"lista1", "lista2",       "lista3",       "note_drafts", "note_versions",
                               "trash",  "trash_lista1", "trash_lista2", "trash_lista3"};

} // namespace

// Makes notes files in several states with the plain SQLite engine, opens them with
// notes::openNotesDatabase(), and compares the file, its folder and the error with what was there
// before. Where opening must fail, the bytes are read first and compared again afterwards.
class tst_schema final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row, so every row starts at nine on the
    // fixed day.
    void init() { platform::Clock::setNow(QDateTime(today, QTime(9, 0))); }
    // The fixed time is withdrawn here, so it does not outlast the test.
    void cleanup() { platform::Clock::setNow({}); }

    void newFileHasTheWholeLayout()
    {
        DataFolder folder;
        auto db = notes::openNotesDatabase(folder.file(QStringLiteral("wexli.db")));
        QCOMPARE(tables(*db), allTables);
        QCOMPARE(db->scalar(QStringLiteral("pragma user_version")).toInt(), notes::schemaVersion);
    }

    void earlierLayoutIsUpgradedOnce_data()
    {
        QTest::addColumn<QByteArray>("after"); // SQL run on the fixture
        QTest::newRow("layout 1") << QByteArray();
        QTest::newRow("layout 0, made before the stamp") << QByteArray("pragma user_version = 0;");
    }
    void earlierLayoutIsUpgradedOnce()
    {
        QFETCH(QByteArray, after);
        DataFolder folder;
        const QString path = folder.file(QStringLiteral("wexli.db"));
        writeLayout1(path, after);
        QStringList before;
        {
            // Opened with platform::Database and not with openNotesDatabase(), which would upgrade
            // the file before its outline was recorded. The block closes the file again.
            auto db = platform::Database::open(path, false);
            before = outline(*db);
        }
        QByteArray upgraded;
        {
            auto db = notes::openNotesDatabase(path);
            QCOMPARE(db->scalar(QStringLiteral("pragma user_version")).toInt(), notes::schemaVersion);
            QCOMPARE(tables(*db), allTables);
            QCOMPARE(outline(*db), before);
        }
        // Read only after the block has closed the database, when the upgraded file is complete on
        // disk.
        upgraded = readFile(path);
        // A second opening must find nothing to do: not one byte of the file may change.
        notes::openNotesDatabase(path).reset();
        QCOMPARE(readFile(path), upgraded);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    // The day's copy holds the file as the earlier version wrote it; a copy
    // the day already has is kept.
    void upgradeFollowsTheDaysBackup_data()
    {
        QTest::addColumn<bool>("backupThere");
        QTest::newRow("no backup yet today") << false;
        QTest::newRow("today's backup made before") << true;
    }
    void upgradeFollowsTheDaysBackup()
    {
        QFETCH(bool, backupThere);
        DataFolder folder;
        const QString path = folder.file(QStringLiteral("wexli.db"));
        writeLayout1(path);
        writeFile(folder.file(QStringLiteral("kal.dat")), QByteArray(800, 'k'));
        const QString day = platform::backup::dayFolder(folder.path(), today);
        if (backupThere) {
            QVERIFY(QDir().mkpath(day));
            // The existing backup holds other contents than the folder's kal.dat and lacks
            // wexli.db, so both an overwritten and an added file would be noticed.
            writeFile(QDir(day).filePath(QStringLiteral("kal.dat")), "earlier");
        }
        // The bytes have to be taken now, because the next call upgrades the file in place.
        const QByteArray old = readFile(path);

        // The second argument is the data folder to back up; the tests that leave it out look at
        // the upgrade alone.
        auto db = notes::openNotesDatabase(path, folder.path());
        QCOMPARE(db->scalar(QStringLiteral("pragma user_version")).toInt(), notes::schemaVersion);
        if (backupThere) {
            QCOMPARE(filesUnder(day), QStringList{QStringLiteral("kal.dat")});
            QCOMPARE(readFile(QDir(day).filePath(QStringLiteral("kal.dat"))), QByteArray("earlier"));
        } else {
            QCOMPARE(filesUnder(day), (QStringList{QStringLiteral("kal.dat"), QStringLiteral("wexli.db")}));
            QCOMPARE(readFile(QDir(day).filePath(QStringLiteral("kal.dat"))), QByteArray(800, 'k'));
            auto copy = platform::Database::open(QDir(day).filePath(QStringLiteral("wexli.db")), false);
            // Layout number 1 and only the three old tables show that the copy was made before the
            // upgrade touched the file.
            QCOMPARE(copy->scalar(QStringLiteral("pragma user_version")).toInt(), 1);
            QCOMPARE(tables(*copy), (QStringList{"lista1", "lista2", "lista3"}));
            QTemporaryDir oldCopy;
            writeFile(oldCopy.filePath(QStringLiteral("old.db")), old);
            // The contents are compared and not the bytes of the file, so the backup may lay out
            // its pages differently.
            QCOMPARE(outline(*copy), outline(*platform::Database::open(oldCopy.filePath(QStringLiteral("old.db")))));
        }
    }

    void upgradeWithoutItsBackupLeavesTheFile()
    {
        DataFolder folder;
        const QString path = folder.file(QStringLiteral("wexli.db"));
        writeLayout1(path);
        // A plain file takes the name of the backups folder, so the folder for the day cannot be
        // made and the backup fails.
        writeFile(folder.file(QStringLiteral("backups")), "not a folder");
        const QByteArray old = readFile(path);
        try {
            notes::openNotesDatabase(path, folder.path());
            QFAIL("opened without its backup");
        } catch (const notes::NotesFileError &e) {
            QCOMPARE(e.problem(), notes::NotesFileError::Problem::NoBackup);
            // Only the beginning is compared, because the reason the backup failed follows it.
            // text(false) gives the English message and text(true) the Polish one.
            QVERIFY2(e.text(false).startsWith(QStringLiteral("The notes file %1 must be brought to this version's "
                                                             "layout, and a backup of it made first; the backup was "
                                                             "not made: ")
                                                  .arg(path)),
                     qPrintable(e.text(false)));
        }
        QCOMPARE(readFile(path), old);
        // Hidden entries are listed too, so a temporary file or a journal left behind would fail
        // the test.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("backups"), QStringLiteral("wexli.db")}));
    }

    // Another program writing the file: the upgrade waits its second, then
    // says so and leaves the file to the earlier layout.
    void upgradeUnderAnotherWriterLeavesTheFile()
    {
        DataFolder folder;
        const QString path = folder.file(QStringLiteral("wexli.db"));
        writeLayout1(path);
        // Read before the other connection takes its lock. On Unix, closing any handle to a file
        // drops the locks the same process holds on it, so reading the file in between could free
        // it.
        const QByteArray old = readFile(path);
        sqlite3 *other = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &other);
        QCOMPARE(sqlite3_exec(other, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK);
        try {
            notes::openNotesDatabase(path);
            QFAIL("upgraded under another writer");
        } catch (const notes::NotesFileError &e) {
            QCOMPARE(e.problem(), notes::NotesFileError::Problem::NotUpgraded);
            QCOMPARE(e.text(false),
                     QStringLiteral("The notes file %1 could not be brought to this version's layout (the database "
                                    "is in use by another program). It was left as it is. Close other programs that "
                                    "may use it, make sure "
                                    "the disk has free space, and start the program again.")
                         .arg(path));
        }
        // The lock is released and the connection closed before the file is read again.
        sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(readFile(path), old);
        // The failed attempt does no lasting harm: once the other writer is gone, the same file is
        // upgraded as usual.
        QCOMPARE(notes::openNotesDatabase(path)->scalar(QStringLiteral("pragma user_version")).toInt(),
                 notes::schemaVersion);
    }

    void laterLayoutIsRefusedAndLeft_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QByteArray>("journal"); // null: none
        QTest::addColumn<QString>("layout");
        // The rows need numbers above notes::schemaVersion. Once that reaches 3, this layout is no
        // longer a later one and the row has to move up.
        QTest::newRow("stamped, layout 3") << QByteArray("pragma user_version = 3;") << QByteArray() << "3";
        // Refused from the header, before the engine could play the journal back.
        QByteArray journal = QByteArray::fromHex("d9d505f920a163d7") + QByteArray(504, '\0');
        QTest::newRow("stamped, layout 7, a journal beside")
            << QByteArray("pragma user_version = 7;") << journal << "7";
        // With the application id cleared, the layout number alone has to be enough for the
        // refusal.
        QTest::newRow("not stamped, layout 12")
            << QByteArray("pragma application_id = 0; pragma user_version = 12;") << QByteArray() << "12";
    }
    void laterLayoutIsRefusedAndLeft()
    {
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, journal);
        QFETCH(QString, layout);
        DataFolder folder;
        const QString path = folder.file(QStringLiteral("wexli.db"));
        writeLayout1(path, after);
        // A null array means no journal is written; an empty one would still create the file.
        if (!journal.isNull())
            writeFile(path + QStringLiteral("-journal"), journal);
        // Listed after the journal is written, so it counts among the files that must remain.
        const QStringList before = filesUnder(folder.path());
        const QByteArray old = readFile(path);
        try {
            notes::openNotesDatabase(path, folder.path());
            QFAIL("a later layout was opened");
        } catch (const notes::NotesFileError &e) {
            QCOMPARE(e.problem(), notes::NotesFileError::Problem::Newer);
            // The arguments are filled in by one call, so a "%2" inside the path would not be
            // taken for a place to fill.
            QCOMPARE(e.text(false),
                     QStringLiteral("The notes file %1 was written by a newer version of the program (layout %2; this "
                                    "version knows layouts up to %3). It was left as it is. Start the newer version, "
                                    "or put a copy written by this version in its place.")
                         .arg(path, layout, QString::number(notes::schemaVersion)));
        }
        QCOMPARE(readFile(path), old);
        // The data folder was passed in, yet no backup may appear: the refusal comes before the
        // day's copy.
        QCOMPARE(filesUnder(folder.path()), before);
        if (!journal.isNull())
            QCOMPARE(readFile(path + QStringLiteral("-journal")), journal);
    }

    // A named pipe would hold the first read for ever; this returns.
    void companionThatIsNoFileIsRefused_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("notebook");
        QTest::newRow("journal beside a notebook") << "-journal" << true;
        QTest::newRow("log beside a notebook") << "-wal" << true;
        QTest::newRow("shared memory beside a notebook") << "-shm" << true;
        QTest::newRow("journal, no notebook yet") << "-journal" << false;
    }
    void companionThatIsNoFileIsRefused()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, notebook);
        DataFolder folder;
        const QString path = folder.file(QStringLiteral("wexli.db"));
        if (notebook)
            writeLayout1(path);
        const QString pipe = path + suffix;
        // Opening a pipe for reading waits until someone opens it for writing, and nobody does
        // here. The opening code therefore has to check what kind of file it is before it reads.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QByteArray old = notebook ? readFile(path) : QByteArray();
        try {
            notes::openNotesDatabase(path);
            QFAIL("opened beside a pipe");
        } catch (const notes::NotesFileError &e) {
            QCOMPARE(e.problem(), notes::NotesFileError::Problem::NotRegular);
            // The error names the companion and not the notebook, so the user is told which file
            // is in the way.
            QCOMPARE(e.path(), pipe);
            QVERIFY2(e.text(true).startsWith(QStringLiteral("Plik notatek %1 nie jest zwykłym plikiem").arg(pipe)),
                     qPrintable(e.text(true)));
        }
        // In the row without a notebook, the refusal must also come before a new file is created.
        QCOMPARE(QFileInfo::exists(path), notebook);
        if (notebook)
            QCOMPARE(readFile(path), old);
    }
};

QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
