// SPDX-License-Identifier: GPL-3.0-or-later
// The daily backup of the data files: made once a day after start-up, kept
// to its count, owner-only, and a day's folder brings the notes back.
#include "gui/app/DailyBackup.h"
#include "gui/app/wexli.h"
#include "core/platform/Backup.h"
#include "core/platform/Clock.h"
#include "support/WindowSupport.h"

#include <QDir>
#include <QTest>

#include <sqlite3.h>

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
        for (int run = 0; run < platform::backup::keptDays + 3; ++run) {
            platform::Clock::setNow(QDateTime(date, QTime(9, 0)));
            QCOMPARE(runOnce(), 1);
            expected << date.toString(Qt::ISODate);
            date = date.addDays(run % 3 == 0 ? 1 : 4);
        }
        QCOMPARE(days(data), expected.mid(expected.size() - platform::backup::keptDays));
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
