// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged, foreign and unwritable notes databases at start-up: one message
// that says what is wrong with which file, and every byte of the folder as
// it was, journal and write-ahead log included.
#include "gui/app/StartupFixture.h"
#include "core/notes/Schema.h"
#include "core/platform/Clock.h"

#include <QDir>
#include <QTest>

#include <sqlite3.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace startuptest;
using namespace testsupport;

namespace {

constexpr qsizetype page = 4096;

// A notes database as the program writes it, with a few entries.
QByteArray notesDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wexli.db"));
    execSql(path,
            QStringLiteral("insert into lista1 values (1, 'first'), (2, 'second');"
                           "insert into lista2 values (1, 1, 'under first');"
                           "insert into lista3 values (1, 1, 'note', 'text of the note');"));
    return readFile(path);
}

// Another program's database: its own tables (or none), its own
// application id, and in WAL mode the log as a crash leaves it, not yet
// folded into the file.
struct Files {
    QByteArray db;
    QByteArray wal; // empty: no log
};

Files foreignDatabase(quint32 applicationId, bool withTables, bool wal)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("other.db")));
    sqlite3 *db = nullptr;
    sqlite3_open(path.constData(), &db);
    QByteArray sql = "pragma application_id = " + QByteArray::number(applicationId) + ";";
    if (wal)
        sql += "pragma journal_mode = wal; pragma wal_autocheckpoint = 0;";
    if (withTables)
        sql += "create table accounts (id integer primary key, balance real);"
               "insert into accounts values (1, 2.5), (2, 7.25);";
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("fixture: %s", sqlite3_errmsg(db));
    Files files{readFile(QString::fromUtf8(path)), readFile(QString::fromUtf8(path + "-wal"))};
    sqlite3_close(db);
    if (wal && files.wal.isEmpty())
        qFatal("fixture: no log");
    return files;
}

const QString damagedEnglish =
    QStringLiteral("The notes file %1 is damaged: %2. It was left as it is. Put a sound copy in "
                   "its place and start the program again.");
const QString damagedPolish =
    QStringLiteral("Plik notatek %1 jest uszkodzony: %2. Pozostawiono go bez zmian. Umieść na "
                   "jego miejscu nieuszkodzoną kopię i uruchom program ponownie.");
const QString cutEnglish = QStringLiteral("it is shorter than its own contents say; it looks like an incomplete copy");
const QString cutPolish = QStringLiteral("jest krótszy, niż wynika z jego zawartości; wygląda na niepełną kopię");
const QString foreignEnglish =
    QStringLiteral("The database %1 belongs to another program. It was left as it is; move it "
                   "away to start with an empty notebook.");
const QString foreignPolish = QStringLiteral("Baza danych %1 należy do innego programu. Pozostawiono ją bez zmian; aby "
                                             "zacząć z pustym notatnikiem, przenieś ją w inne miejsce.");

// Makes a file unwritable for this process: immutable where the system lets
// us (as root, permissions do not stop a write), read-only otherwise.
class Unwritable {
public:
    explicit Unwritable(const QString &path) : m_path(QFile::encodeName(path))
    {
        if (geteuid() == 0) {
            m_immutable = setImmutable(true);
        } else {
            m_ok = ::chmod(m_path.constData(), 0400) == 0;
        }
    }
    ~Unwritable()
    {
        if (m_immutable)
            setImmutable(false);
    }
    bool ok() const { return m_ok || m_immutable; }
    bool immutable() const { return m_immutable; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    }
    QByteArray m_path;
    bool m_ok = false;
    bool m_immutable = false;
};

} // namespace

class TestDamagedFiles final : public QObject {
    Q_OBJECT
public:
    // These cases pin the English texts a start-up shows with no settings
    // file, so the desktop speaks English (only the messages' language).
    static void initMain() { qputenv("LANGUAGE", "en_US"); }

private slots:
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 12, 22), QTime(9, 0))); }
    void cleanup() { platform::Clock::setNow({}); }

    void unusableDatabaseIsNamedAndLeftAsItWas_data()
    {
        QTest::addColumn<QByteArray>("db");
        QTest::addColumn<QByteArray>("wal");      // null: no log beside it
        QTest::addColumn<QByteArray>("settings"); // null: no settings file
        QTest::addColumn<QString>("message");     // %1: the database

        const QByteArray good = notesDatabase();
        QTest::newRow("cut by one byte") << good.left(good.size() - 1) << QByteArray() << QByteArray()
                                         << damagedEnglish.arg(QStringLiteral("%1"), cutEnglish);
        QTest::newRow("cut by one page, Polish settings")
            << good.left(good.size() - page) << QByteArray() << settingsWithLanguage(1)
            << damagedPolish.arg(QStringLiteral("%1"), cutPolish);
        QTest::newRow("cut inside the header, English settings")
            << good.left(60) << QByteArray() << settingsWithLanguage(0)
            << damagedEnglish.arg(QStringLiteral("%1"), cutEnglish);
        QByteArray badPageSize = good;
        badPageSize[16] = char(0x03); // 0x0300: not a power of two
        QTest::newRow("page size out of range")
            << badPageSize << QByteArray() << QByteArray()
            << damagedEnglish.arg(QStringLiteral("%1"), QStringLiteral("its header is not that of a sound database"));
        QByteArray badPages = good;
        badPages.replace(page, page, QByteArray(page, char(0xff))); // the root page of lista1
        QTest::newRow("a page that cannot be read")
            << badPages << QByteArray() << settingsWithLanguage(1)
            << damagedPolish.arg(QStringLiteral("%1"), QStringLiteral("jego stron nie da się odczytać w całości"));

        QByteArray badCatalogue = good;
        badCatalogue.replace(100, page - 100, QByteArray(page - 100, char(0xff))); // the header stays sound
        QTest::newRow("a catalogue that cannot be read")
            << badCatalogue << QByteArray() << QByteArray()
            << damagedEnglish.arg(QStringLiteral("%1"), QStringLiteral("its pages cannot be read whole"));

        // user_version in the header, as a later version would stamp it.
        QByteArray later = good;
        later[63] = char(notes::schemaVersion + 1);
        QTest::newRow("written by a later version")
            << later << QByteArray() << QByteArray()
            << QStringLiteral("The notes file %1 was written by a newer version of the program (layout %2; this "
                              "version knows layouts up to %3). It was left as it is. Start the newer version, or "
                              "put a copy written by this version in its place.")
                   .arg(QStringLiteral("%1"), QString::number(notes::schemaVersion + 1),
                        QString::number(notes::schemaVersion));
        QTest::newRow("written by a later version, Polish settings")
            << later << QByteArray() << settingsWithLanguage(1)
            << QStringLiteral("Plik notatek %1 zapisała nowsza wersja programu (układ %2; ta wersja zna układy do %3). "
                              "Pozostawiono go bez zmian. Uruchom nowszą wersję programu albo umieść na jego "
                              "miejscu kopię zapisaną przez tę wersję.")
                   .arg(QStringLiteral("%1"), QString::number(notes::schemaVersion + 1),
                        QString::number(notes::schemaVersion));
        const Files empty = foreignDatabase(0x4d4f4e59, false, false);
        QTest::newRow("another program's empty database") << empty.db << QByteArray() << QByteArray() << foreignEnglish;
        const Files full = foreignDatabase(0x4d4f4e59, true, false);
        QTest::newRow("another program's database, Polish settings")
            << full.db << QByteArray() << settingsWithLanguage(1) << foreignPolish;
        const Files logged = foreignDatabase(0x4d4f4e59, true, true);
        QTest::newRow("another program's database with a log")
            << logged.db << logged.wal << QByteArray() << foreignEnglish;
        const Files unstamped = foreignDatabase(0, true, true);
        QTest::newRow("a database with a log and no stamp")
            << unstamped.db << unstamped.wal << settingsWithLanguage(0) << foreignEnglish;
    }
    void unusableDatabaseIsNamedAndLeftAsItWas()
    {
        QFETCH(QByteArray, db);
        QFETCH(QByteArray, wal);
        QFETCH(QByteArray, settings);
        QFETCH(QString, message);
        StartupFolder folder{{QStringLiteral("wexli.db"), db},
                             {QStringLiteral("wexli.db-wal"), wal},
                             {QStringLiteral("wexli.dat"), settings}};
        QVERIFY(!folder.start());
        QCOMPARE(folder.messages(), QStringList(message.arg(folder.shown(QStringLiteral("wexli.db")))));
        QCOMPARE(folder.changed(), QStringList());
    }

    // A sound database beside a journal that a crash left: the engine plays
    // it back, and start-up goes on.
    void databaseWithAJournalToPlayBackStarts()
    {
        StartupFolder folder{{QStringLiteral("wexli.db"), notesDatabase()}};
        const QString path = folder.file(QStringLiteral("wexli.db"));
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        // A transaction too large for the cache spills pages into the file
        // before its end: the file is longer than its header says until the
        // journal is played back.
        QCOMPARE(sqlite3_exec(db,
                              "pragma cache_size = 2; begin;"
                              "insert into lista1 values (3, 'uncommitted');"
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300)"
                              " insert into lista3 (identyfikatorlisty2, nazwa3, tekst)"
                              " select 1, 'spill', hex(randomblob(2000)) from n;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // The process that wrote this dies here: copy what it leaves.
        const QByteArray journal = readFile(path + QStringLiteral("-journal"));
        const QByteArray file = readFile(path);
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QVERIFY(!journal.isEmpty());
        QVERIFY(file.size() > notesDatabase().size());
        writeFile(path, file);
        writeFile(path + QStringLiteral("-journal"), journal);

        auto w = folder.start();
        QVERIFY(w);
        QCOMPARE(folder.messages(), QStringList());
        QCOMPARE(items(control<QListWidget>(w.get(), QStringLiteral("List"), 1)),
                 (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }

    // A database that cannot be written at all is reported when the program
    // starts, not at the first save, and the program ends so that nothing
    // typed afterwards can be lost.
    void unwritableDatabaseIsReportedAtStartUp()
    {
        StartupFolder folder{{QStringLiteral("wexli.db"), notesDatabase()},
                             {QStringLiteral("wexli.dat"), settingsWithLanguage(0)}};
        const QString path = folder.file(QStringLiteral("wexli.db"));
        Unwritable unwritable(path);
        if (!unwritable.ok())
            QSKIP("this system lets the file be written whatever we do");

        QVERIFY(!folder.start());
        const QString why = unwritable.immutable()
            ? QStringLiteral("the file is marked immutable (take the mark off: chattr -i)")
            : QStringLiteral("the file is read-only (allow writing: chmod u+w)");
        QCOMPARE(folder.messages(),
                 QStringList(QStringLiteral("The notes file %1 cannot be written: %2. The program "
                                            "closes now, so that nothing you write gets lost. Start "
                                            "it again once the file can be written.")
                                 .arg(folder.shown(QStringLiteral("wexli.db")), why)));
        QCOMPARE(folder.changed(), QStringList());
    }
};

QTEST_MAIN(TestDamagedFiles)
#include "tst_damagedfiles.moc"
