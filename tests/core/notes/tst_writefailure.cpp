// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/AppState.h"
#include "core/notes/WriteFailure.h"
#include "core/platform/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using notes::WriteFailure;
using platform::Database;
using platform::DbError;

// Lets the enum be a column of test data, which QTest stores and fetches by metatype. It has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(notes::WriteFailure)

// Why a write did not reach the file is told from the engine's result code
// alone: the same text with another code, or no code, says something else.
class TestWriteFailure final : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // The path m_db is opened with, handed to the errors built here and put in place of %1 in the
    // expected texts.
    QString m_file;
    // The language the reasons follow.
    common::AppState m_state;
    std::unique_ptr<Database> m_db;

private slots:
    // Runs before every test and every data row. Each gets a new file, and the language goes back
    // to Polish because reasonFromCode leaves it on English.
    void init()
    {
        m_file = m_folder.filePath(QStringLiteral("wexli.db"));
        QFile::remove(m_file);
        m_db = Database::open(m_file);
        m_db->exec(QStringLiteral("create table t (x)"));
        m_state.settings.language = 1;
    }
    // Closes the file so that the next init can remove it and start anew.
    void cleanup() { m_db.reset(); }

    // Each row pairs a result code with the kind of failure and with the reason in both languages.
    // Several codes share a kind, so their texts are written once above the rows.
    void reasonFromCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<WriteFailure>("failure");
        QTest::addColumn<QString>("polish"); // %1 is the database file
        QTest::addColumn<QString>("english");
        // Each names the file and what to do.
        const QString inUsePl =
            QStringLiteral("baza danych %1 jest używana przez inny program; zakończ tamten program i spróbuj ponownie");
        const QString inUseEn = QStringLiteral("the database %1 is in use by another program; end that program and try "
                                               "again");
        const QString readOnlyPl = QStringLiteral("plik %1 jest tylko do odczytu; zezwól na zapis pliku i jego "
                                                  "folderu, a potem uruchom program ponownie");
        const QString readOnlyEn = QStringLiteral("the file %1 is read-only; allow writing to the file and its folder, "
                                                  "then start the program again");
        const QString diskPl =
            QStringLiteral("system zgłosił błąd odczytu lub zapisu pliku %1; sprawdź dysk i spróbuj ponownie");
        const QString diskEn = QStringLiteral("the system reported an error reading or writing the file %1; check the "
                                              "disk and try again");
        const QString damagedPl = QStringLiteral("plik %1 jest uszkodzony; zakończ program i przywróć dzień z kopii "
                                                 "zapasowej (menu ikony w zasobniku, „Przywróć dzień…”)");
        const QString damagedEn = QStringLiteral("the file %1 is damaged; end the program and restore a day from a "
                                                 "backup (the tray icon's menu, \"Restore a day…\")");
        QTest::newRow("busy") << SQLITE_BUSY << WriteFailure::InUse << inUsePl << inUseEn;
        // An extended code carries its primary code in the low byte: 517 is 5 + 2 * 256, so it is
        // told as SQLITE_BUSY, like the row above.
        QTest::newRow("busy, snapshot") << SQLITE_BUSY_SNAPSHOT << WriteFailure::InUse << inUsePl << inUseEn;
        QTest::newRow("locked") << SQLITE_LOCKED << WriteFailure::InUse << inUsePl << inUseEn;
        QTest::newRow("full") << SQLITE_FULL << WriteFailure::DiskFull
                              << QStringLiteral("dysk z plikiem %1 jest pełny; zwolnij na nim miejsce i spróbuj "
                                                "ponownie")
                              << QStringLiteral("the disk holding %1 is full; free some space on it and try again");
        QTest::newRow("read-only") << SQLITE_READONLY << WriteFailure::ReadOnly << readOnlyPl << readOnlyEn;
        // A missing permission gets the same advice as a read-only file: allow writing, then start
        // the program again.
        QTest::newRow("permission") << SQLITE_PERM << WriteFailure::ReadOnly << readOnlyPl << readOnlyEn;
        // The low byte of this code, 1032 = 8 + 4 * 256, is SQLITE_READONLY, yet the expected kind
        // is FileGone. The full code therefore has to be looked at before it is cut to the primary
        // one.
        QTest::newRow("moved") << SQLITE_READONLY_DBMOVED << WriteFailure::FileGone
                               << QStringLiteral("plik %1 został usunięty lub przeniesiony, gdy program działał; "
                                                 "zakończ program, przywróć folder danych i uruchom program ponownie")
                               << QStringLiteral("the file %1 was deleted or moved while the program was running; "
                                                 "end the program, put the data folder back and start the program "
                                                 "again");
        QTest::newRow("cannot open") << SQLITE_CANTOPEN << WriteFailure::CannotOpen
                                     << QStringLiteral("nie można otworzyć pliku %1 ani utworzyć obok niego dziennika "
                                                       "zmian; sprawdź, czy folder danych istnieje i można w nim "
                                                       "zapisywać, i spróbuj ponownie")
                                     << QStringLiteral("the file %1 cannot be opened, nor its journal made beside it; "
                                                       "check that the data folder exists and can be written, and try "
                                                       "again");
        // The write and fsync codes, 778 and 1034, both have the low byte 10, SQLITE_IOERR, and so
        // give one reason.
        QTest::newRow("write error") << SQLITE_IOERR_WRITE << WriteFailure::DiskError << diskPl << diskEn;
        QTest::newRow("fsync error") << SQLITE_IOERR_FSYNC << WriteFailure::DiskError << diskPl << diskEn;
        QTest::newRow("corrupt") << SQLITE_CORRUPT << WriteFailure::Damaged << damagedPl << damagedEn;
        QTest::newRow("not a database") << SQLITE_NOTADB << WriteFailure::Damaged << damagedPl << damagedEn;
        // A rule of the file refused the change: its own words say which.
        QTest::newRow("constraint") << SQLITE_CONSTRAINT_TRIGGER << WriteFailure::Other
                                    << QStringLiteral("baza danych %1 odrzuciła zmianę: engine text")
                                    << QStringLiteral("the database %1 refused the change: engine text");
        // The engine's texts are English and never shown: no code is a file
        // that no longer holds what the lists show, another code is named.
        QTest::newRow("no code") << 0 << WriteFailure::Other
                                 << QStringLiteral("plik %1 nie zawiera już tego, co pokazują listy (mógł go zmienić "
                                                   "inny program); zakończ program i uruchom go ponownie")
                                 << QStringLiteral("the file %1 no longer holds what the lists show (another program "
                                                   "may have changed it); end the program and start it again");
        // SQLITE_SCHEMA is 17, the number in the expected text. A code with no kind of its own is
        // named by number, without the engine's words.
        QTest::newRow("schema changed") << SQLITE_SCHEMA << WriteFailure::Other
                                        << QStringLiteral("baza danych %1 zgłosiła błąd 17; zakończ program i "
                                                          "uruchom go ponownie")
                                        << QStringLiteral("the database %1 reported error 17; end the program and "
                                                          "start it again");
    }
    // Checks one code twice: with a text that says nothing, then with the words of a lock. The
    // file stays at its path throughout, since a missing one would be told as FileGone before the
    // code counts.
    void reasonFromCode()
    {
        QFETCH(int, code);
        QFETCH(WriteFailure, failure);
        QFETCH(QString, polish);
        QFETCH(QString, english);
        // The text of a lock with another code: the code decides.
        const DbError error(QStringLiteral("engine text"), code, DbError::Action::Write, m_file);
        QCOMPARE(notes::writeFailure(*m_db, error), failure);
        QCOMPARE(notes::failureReason(*m_db, error), polish.arg(m_file));
        // The same error object now gives the English text: the language is read when the reason
        // is asked for, not when the error is made.
        m_state.settings.language = 0;
        QCOMPARE(notes::failureReason(*m_db, error), english.arg(m_file));
        // In the row "full", for example, the message speaks of a locked database while the code
        // is SQLITE_FULL, and the answer must stay DiskFull. This error is also built without an
        // action or a file, which the kind must not depend on.
        const DbError lockText(QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY)), code);
        QCOMPARE(notes::writeFailure(*m_db, lockText), failure);
    }

    // A lock another connection holds reaches the reason as SQLite's code 5,
    // through the statement that failed, whatever the connection did since.
    void lockedFileIsInUse()
    {
        auto other = Database::open(m_file);
        // begin immediate takes the write lock at once. It shuts out other writers but not
        // readers, so the insert through m_db fails while the count further down still works.
        other->exec(QStringLiteral("begin immediate"));
        other->exec(QStringLiteral("insert into t values (1)"));
        try {
            m_db->exec(QStringLiteral("insert into t values (2)"));
            QFAIL("the write went through a lock");
        } catch (const DbError &e) {
            // Only the low byte is compared, since the connection may report an extended form of
            // SQLITE_BUSY.
            QCOMPARE(e.code() & 0xff, SQLITE_BUSY);
            QCOMPARE(e.action(), DbError::Action::Write);
            // The error must carry the name that SQLite itself holds for the main database, so the
            // expected value is asked from the engine.
            QCOMPARE(e.file(), QString::fromUtf8(sqlite3_db_filename(m_db->handle(), "main")));
            m_db->scalar(QStringLiteral("select count(*) from t")); // a later success clears the connection's code
            // By now the connection's own last code is that of the successful count. InUse can
            // only come from the code stored in the error when the insert failed.
            QCOMPARE(notes::writeFailure(*m_db, e), WriteFailure::InUse);
            QCOMPARE(notes::failureReason(*m_db, e),
                     QStringLiteral("baza danych %1 jest używana przez inny program; zakończ tamten program i "
                                    "spróbuj ponownie")
                         .arg(m_file));
        }
        // Gives up the lock and drops the row 1, which was never committed.
        other->exec(QStringLiteral("rollback"));
    }

    // A file no longer at its path is gone, whatever the code says.
    void removedFileIsGone()
    {
        QVERIFY(QFile::remove(m_file));
        const DbError error(QStringLiteral("engine text"), SQLITE_BUSY, DbError::Action::Write, m_file);
        QCOMPARE(notes::writeFailure(*m_db, error), WriteFailure::FileGone);
    }
};

QTEST_GUILESS_MAIN(TestWriteFailure)
#include "tst_writefailure.moc"
