// SPDX-License-Identifier: GPL-3.0-or-later
// The daily backup of the data files: made once a day after start-up, kept
// to its count, owner-only, and a day's folder brings the notes back.
#include "gui/app/DailyBackup.h"
#include "gui/app/wexli.h"
#include "core/platform/Backup.h"
#include "core/notes/Schema.h"
#include "core/platform/Clock.h"
#include "core/platform/Database.h"
#include "support/WindowSupport.h"

#include <QDir>
#include <QTest>

#include <sqlite3.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

const QDate firstDay(2026, 12, 22);

// An outline of one entry a level under the main subject of that key and name.
QString outline(int key, const char *name)
{
    return QStringLiteral("insert into lista1 values (%1, '%2');"
                          "insert into lista2 values (%1, %1, 'under');"
                          "insert into lista3 values (%1, %1, 'note', 'text');")
        .arg(key)
        .arg(QLatin1String(name));
}

QString day(const DataFolder &data, QDate date)
{
    return platform::backup::dayFolder(data.path(), date);
}

QStringList days(const DataFolder &data)
{
    return QDir(platform::backup::folder(data.path()))
        .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// One start of the program on the clock's day, waiting until it has looked
// whether the day's backup is due (and made it if so), then a clean end.
// Returns how many backups this start made.
int runOnce()
{
    MessageBoxRecorder boxes;
    auto w = startProgram();
    if (!w)
        return -1;
    auto *backup = w->findChild<app::DailyBackup *>(QStringLiteral("dailyBackup"));
    if (!backup || !QTest::qWaitFor([&] { return backup->looks() > 0; }, 20000))
        return -1;
    const int made = backup->made();
    w->close();
    return boxes.texts.isEmpty() ? made : -1;
}

QStringList mainSubjects(const QString &db)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(QFile::encodeName(db).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(h, "select nazwa1 from lista1 order by identyfikator", -1, &s, nullptr);
    QStringList names;
    while (sqlite3_step(s) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(h);
    return names;
}

} // namespace

class TestBackup final : public QObject {
    Q_OBJECT

private slots:
    void init() { platform::Clock::setNow(QDateTime(firstDay, QTime(9, 0))); }
    void cleanup() { platform::Clock::setNow({}); }

    void madeOnceADayOwnerOnly()
    {
        DataFolder data;
        execSql(data.file(QStringLiteral("wexli.db")), outline(1, "first"));
        QCOMPARE(runOnce(), 1);
        const QString today = day(data, firstDay);
        QCOMPARE(days(data), QStringList(firstDay.toString(Qt::ISODate)));
        QCOMPARE(QDir(today).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("kal.dat"), QStringLiteral("wexli.dat"), QStringLiteral("wexli.db")}));
        const QFile::Permissions othersOrGroup = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        for (const QString &path : {platform::backup::folder(data.path()), today, today + QStringLiteral("/wexli.db"),
                                    today + QStringLiteral("/kal.dat"), today + QStringLiteral("/wexli.dat")})
            QVERIFY2((QFile::permissions(path) & othersOrGroup) == QFile::Permissions(), qPrintable(path));
        QCOMPARE(mainSubjects(today + QStringLiteral("/wexli.db")), QStringList(QStringLiteral("first")));
        QCOMPARE(readFile(today + QStringLiteral("/kal.dat")), readFile(data.file(QStringLiteral("kal.dat"))));

        // Later the same day: the day's backup stays as it was made.
        execSql(data.file(QStringLiteral("wexli.db")), outline(2, "second"));
        platform::Clock::advanceSeconds(8 * 3600);
        QCOMPARE(runOnce(), 0);
        QCOMPARE(days(data), QStringList(firstDay.toString(Qt::ISODate)));
        QCOMPARE(mainSubjects(today + QStringLiteral("/wexli.db")), QStringList(QStringLiteral("first")));

        // The next day: a new one.
        platform::Clock::advanceDays(1);
        QCOMPARE(runOnce(), 1);
        QCOMPARE(days(data), (QStringList{firstDay.toString(Qt::ISODate), firstDay.addDays(1).toString(Qt::ISODate)}));
        QCOMPARE(mainSubjects(day(data, firstDay.addDays(1)) + QStringLiteral("/wexli.db")),
                 (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }

    // The last days the program ran on are kept, however far apart, and a
    // backup that was killed half-way is cleared and never counted.
    void keptToItsCount()
    {
        DataFolder data;
        QDir().mkpath(platform::backup::folder(data.path()) + QStringLiteral("/.partial-Xy12Zq"));
        writeFile(platform::backup::folder(data.path()) + QStringLiteral("/.partial-Xy12Zq/wexli.db"), "half");
        QStringList expected;
        QDate date = firstDay;
        // The README's promise, not the code's constant: "The last seven days
        // the program ran on are kept".
        const int promised = 7;
        for (int run = 0; run < promised + 3; ++run) {
            platform::Clock::setNow(QDateTime(date, QTime(9, 0)));
            QCOMPARE(runOnce(), 1);
            expected << date.toString(Qt::ISODate);
            date = date.addDays(run % 3 == 0 ? 1 : 4);
        }
        QCOMPARE(days(data), expected.mid(expected.size() - promised));
    }

    // Going back to a day: with the program ended, the day's files are
    // copied over the data folder's; the next start shows that day's notes
    // and reminders.
    void dayFolderBringsTheFilesBack()
    {
        DataFolder data;
        const QString db = data.file(QStringLiteral("wexli.db"));
        execSql(db, outline(1, "first"));
        QCOMPARE(runOnce(), 1);
        const QByteArray reminders = readFile(data.file(QStringLiteral("kal.dat")));

        // Days later the main subject is gone and a reminder changed.
        platform::Clock::advanceDays(3);
        execSql(db,
                QStringLiteral("delete from lista1; delete from lista2; delete from lista3;")
                    + outline(7, "replacement"));
        QByteArray changed = reminders;
        changed.replace(0, 20,
                        "\x12\x00"
                        "2026-12-25"
                        "1Wigilia");
        writeFile(data.file(QStringLiteral("kal.dat")), changed);

        const QString backup = day(data, firstDay);
        for (const QString &name :
             {QStringLiteral("wexli.db"), QStringLiteral("kal.dat"), QStringLiteral("wexli.dat")}) {
            QFile::remove(data.file(name));
            QVERIFY(QFile::copy(QDir(backup).filePath(name), data.file(name)));
        }
        MessageBoxRecorder boxes;
        auto w = startProgram();
        QVERIFY(w);
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(items(control<QListWidget>(w.get(), QStringLiteral("List"), 1)), QStringList(QStringLiteral("first")));
        QCOMPARE(readFile(data.file(QStringLiteral("kal.dat"))), reminders);
    }

    // A damaged database names the folder where the copies are, in the
    // language of the settings the first run wrote.
    void damagedDatabaseMessageNamesTheBackups()
    {
        DataFolder data;
        QCOMPARE(runOnce(), 1);
        const QString db = data.file(QStringLiteral("wexli.db"));
        writeFile(db, readFile(db).chopped(1));
        MessageBoxRecorder boxes;
        QVERIFY(!startProgram());
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(
            boxes.texts.first().endsWith(QStringLiteral(" Kopie z ostatnich dni są w folderze %1.")
                                             .arg(QDir::toNativeSeparators(platform::backup::folder(data.path())))),
            qPrintable(boxes.texts.first()));
    }

    // The first start of this version on a file of the earlier layout: the
    // day's backup keeps the file as it was before the upgrade.
    void upgradeKeepsTheEarlierFileInTheDaysBackup()
    {
        DataFolder data;
        const QString db = data.file(QStringLiteral("wexli.db"));
        sqlite3 *h = nullptr;
        sqlite3_open(QFile::encodeName(db).constData(), &h);
        QCOMPARE(sqlite3_exec(h, readFile(dataPath(QStringLiteral("notebook-layout1.sql"))).constData(), nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(h);
        QCOMPARE(runOnce(), 0); // made before the window, not after it
        const QString today = day(data, firstDay);
        // The engine's copy, page by page: the earlier layout, its tables only.
        QCOMPARE(platform::inspectSqliteFile(today + QStringLiteral("/wexli.db")).userVersion, 1u);
        auto copy = platform::Database::open(today + QStringLiteral("/wexli.db"), false);
        QCOMPARE(copy->scalar(QStringLiteral("select group_concat(name, ' ') from (select name from sqlite_master "
                                             "where type = 'table' order by name)"))
                     .toString(),
                 QStringLiteral("lista1 lista2 lista3 sqlite_sequence"));
        copy.reset();
        QCOMPARE(mainSubjects(today + QStringLiteral("/wexli.db")), (QStringList{"Dom", "Praca"}));
        QCOMPARE(platform::inspectSqliteFile(db).userVersion, quint32(notes::schemaVersion));
        QCOMPARE(mainSubjects(db), (QStringList{"Dom", "Praca"}));
    }

    // A clock once set ahead left folders of later days: they are left,
    // named once, and never push out the copy of today or the days before.
    void daysAheadStayAndNeverPushOutToday()
    {
        DataFolder data;
        execSql(data.file(QStringLiteral("wexli.db")), outline(1, "first"));
        QStringList ahead, before;
        for (int i = 1; i <= platform::backup::keptDays + 1; ++i) {
            ahead << firstDay.addDays(i * 3).toString(Qt::ISODate);
            QVERIFY(QDir().mkpath(day(data, firstDay.addDays(i * 3))));
            writeFile(day(data, firstDay.addDays(i * 3)) + QStringLiteral("/kal.dat"), "ahead");
        }
        for (int i = platform::backup::keptDays; i >= 1; --i) {
            before << firstDay.addDays(-i).toString(Qt::ISODate);
            QVERIFY(QDir().mkpath(day(data, firstDay.addDays(-i))));
        }
        MessageBoxRecorder boxes;
        auto w = startProgram();
        QVERIFY(w);
        auto *backup = w->findChild<app::DailyBackup *>(QStringLiteral("dailyBackup"));
        QVERIFY(backup);
        QVERIFY(QTest::qWaitFor([&] { return backup->looks() > 0; }, 20000));
        QCOMPARE(backup->made(), 1);
        QCOMPARE(mainSubjects(day(data, firstDay) + QStringLiteral("/wexli.db")), QStringList(QStringLiteral("first")));
        QCOMPARE(days(data), before.mid(1) + QStringList(firstDay.toString(Qt::ISODate)) + ahead);
        for (const QString &name : ahead)
            QCOMPARE(
                readFile(platform::backup::folder(data.path()) + QLatin1Char('/') + name + QStringLiteral("/kal.dat")),
                QByteArray("ahead"));
        QCOMPARE(boxes.texts,
                 QStringList(QStringLiteral("W folderze kopii zapasowych %1 są foldery z datami późniejszymi niż "
                                            "dzisiejsza: %2. Pozostawiono je bez zmian; jeśli zegar był kiedyś "
                                            "przestawiony naprzód, przejrzyj je i usuń te, których nie potrzebujesz.")
                                 .arg(platform::backup::folder(data.path()), ahead.join(QStringLiteral(", ")))));
        w->close();
    }

    // The copies hold every note: a backups folder that others can change
    // or that another user linked elsewhere gets nothing, and says why.
    void backupsFolderOthersControlIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link made by another user") << "foreign link"
                                                   << "jest dowiązaniem utworzonym przez użytkownika nobody";
        QTest::newRow("folder of another user") << "foreign folder"
                                                << "należy do użytkownika nobody";
        QTest::newRow("folder everyone can write") << "open folder"
                                                   << "może zapisywać każdy użytkownik";
        QTest::newRow("own link to another user's folder") << "own link"
                                                           << "należy do użytkownika nobody";
    }
    void backupsFolderOthersControlIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const passwd *nobody = getpwnam("nobody");
        if (kind != QLatin1String("open folder") && (geteuid() != 0 || !nobody))
            QSKIP("only root can make files of another user");
        DataFolder data;
        QTemporaryDir elsewhere;
        const QString backups = platform::backup::folder(data.path());
        const QByteArray name = QFile::encodeName(kind.endsWith(QLatin1String("link")) ? elsewhere.path() : backups);
        if (kind.endsWith(QLatin1String("link")))
            QVERIFY(QFile::link(elsewhere.path(), backups));
        else
            QVERIFY(QDir().mkdir(backups));
        if (kind == QLatin1String("foreign link"))
            QCOMPARE(lchown(QFile::encodeName(backups).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        else if (kind == QLatin1String("open folder"))
            QCOMPARE(::chmod(name.constData(), 0777), 0);
        else
            QCOMPARE(::chown(name.constData(), nobody->pw_uid, nobody->pw_gid), 0);

        MessageBoxRecorder boxes;
        auto w = startProgram();
        QVERIFY(w);
        auto *backup = w->findChild<app::DailyBackup *>(QStringLiteral("dailyBackup"));
        QVERIFY(backup);
        QVERIFY(QTest::qWaitFor([&] { return backup->looks() > 0; }, 20000));
        QCOMPARE(backup->made(), 0);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().startsWith(
                     QStringLiteral("Dzisiejsza kopia zapasowa danych w %1 nie powstała: ").arg(backups)),
                 qPrintable(boxes.texts.first()));
        QVERIFY2(boxes.texts.first().contains(reason), qPrintable(boxes.texts.first()));
        QCOMPARE(filesUnder(elsewhere.path()), QStringList());
        if (!kind.endsWith(QLatin1String("link")))
            QCOMPARE(QDir(backups).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        w->close();
    }

    void failedBackupIsTold()
    {
        DataFolder data;
        // Something else stands where the backups folder would be.
        writeFile(platform::backup::folder(data.path()), "not a folder");
        MessageBoxRecorder boxes;
        auto w = startProgram();
        QVERIFY(w);
        auto *backup = w->findChild<app::DailyBackup *>(QStringLiteral("dailyBackup"));
        QVERIFY(backup);
        QVERIFY(QTest::qWaitFor([&] { return backup->looks() > 0; }, 20000));
        QCOMPARE(backup->made(), 0);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().startsWith(QStringLiteral("Dzisiejsza kopia zapasowa danych w %1 nie powstała: ")
                                                    .arg(platform::backup::folder(data.path()))),
                 qPrintable(boxes.texts.first()));
        QCOMPARE(readFile(platform::backup::folder(data.path())), QByteArray("not a folder"));
        w->close();
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
