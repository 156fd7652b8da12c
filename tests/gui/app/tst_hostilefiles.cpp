// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/StartupFixture.h"
#include "core/calendar/RemindersFile.h"
#include "core/common/SettingsFile.h"
#include "core/platform/Clock.h"

#include <QRandomGenerator>
#include <QTest>

#include <sqlite3.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <unistd.h>

using namespace startuptest;
using testsupport::readFile;

namespace {

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray b(size, '\0');
    for (char &c : b)
        c = char(rng.bounded(256));
    return b;
}

// A settings file as the program writes it.
QByteArray goodSettings()
{
    QByteArray b(91, '\0');
    b[0] = char(0x40); // mainLeft 14400
    b[1] = char(0x38);
    b.replace(39, 10, "01.01.2026");
    b[89] = 1; // Polish
    return b;
}

QByteArray sqliteWithOtherTables()
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("other.db")));
    sqlite3 *db = nullptr;
    sqlite3_open(path.constData(), &db);
    sqlite3_exec(db, "create table accounts (id integer, balance real); insert into accounts values (1, 2.5)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    return readFile(dir.filePath(QStringLiteral("other.db")));
}

// A kal.dat with a reminder in every seventh slot, Polish letters included.
QByteArray goodReminders()
{
    QByteArray b;
    for (int record = 1; record <= 372; ++record)
        b += record % 7
            ? calendar::RemindersFile::encodeRecord(QString())
            : calendar::RemindersFile::encodeRecord(QStringLiteral("2026-01-011Zadzwonić do Łucji %1").arg(record));
    return b;
}

// A small file system of its own over a folder, where the system allows it.
class Tmpfs {
public:
    bool mount(const QString &folder, const QByteArray &size)
    {
        m_folder = QFile::encodeName(folder);
        const QByteArray options = "size=" + size + ",mode=0700";
        m_mounted = ::mount("wexli-test", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
        return m_mounted;
    }
    bool remountReadOnly()
    {
        return ::mount("wexli-test", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    ~Tmpfs()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// Fills the file system of a folder to the last byte.
void fillUp(const QString &folder)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    for (int i = 0; i < 4096 && filler.write("x", 1) == 1 && filler.flush(); ++i) {
    }
}

} // namespace

class TestHostileFiles final : public QObject {
    Q_OBJECT

private slots:
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 12, 22), QTime(9, 0))); }
    void cleanup() { platform::Clock::setNow({}); }

    // Every length up to twice the right one, cut from a good file and from
    // noise: start-up goes on, and only the date field may change.
    void damagedSettingsFileStartsAndKeepsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("stored");
        const QByteArray good = goodSettings() + randomBytes(91, 1);
        const QByteArray noise = randomBytes(182, 2);
        for (int n = 0; n <= 182; ++n) {
            QTest::addRow("good cut to %d", n) << good.left(n);
            QTest::addRow("noise of %d", n) << noise.left(n);
        }
    }
    void damagedSettingsFileStartsAndKeepsItsBytes()
    {
        QFETCH(QByteArray, stored);
        StartupFolder folder{{QStringLiteral("wexli.dat"), stored}};
        {
            auto w = folder.start();
            QVERIFY(w);
            QVERIFY(w->isVisible());
        }
        QCOMPARE(folder.messages(), QStringList());
        const QByteArray now = readFile(folder.file(QStringLiteral("wexli.dat")));
        QVERIFY2(now.size() >= stored.size(), "the settings file was cut");
        QVERIFY(now.size() <= qMax<qsizetype>(stored.size(), common::SettingsLayout::fileSize));
        QByteArray before = stored, after = now.left(stored.size());
        // The date of this start is the one field start-up writes.
        before.replace(39, 10, QByteArray(10, '.'));
        after.replace(39, 10, QByteArray(10, '.'));
        QCOMPARE(after, before.left(after.size()));
    }

    // The loader on lengths from 0 to twice the right one: a record counts
    // when its text lies whole inside the bytes, and is empty otherwise.
    void damagedRemindersLoadWhatTheyHold_data()
    {
        QTest::addColumn<QByteArray>("whole");
        QTest::newRow("good file, then noise") << goodReminders() + randomBytes(148800, 5);
        QTest::newRow("noise") << randomBytes(297600, 6);
    }
    void damagedRemindersLoadWhatTheyHold()
    {
        QFETCH(QByteArray, whole);
        QList<qsizetype> lengths;
        for (qsizetype n = 0; n <= 1200; ++n)
            lengths << n;
        for (qsizetype r = 4; r <= 744; ++r)
            lengths << r * 400 - 1 << r * 400 << r * 400 + 1 << r * 400 + 2 << r * 400 + 250;
        common::ReminderTable full;
        calendar::RemindersFile::load(whole, full);
        for (qsizetype n : lengths) {
            const QByteArray cut = whole.left(n);
            common::ReminderTable table;
            calendar::RemindersFile::load(cut, table);
            for (int record = 1; record <= 372; ++record) {
                const int month = calendar::RemindersFile::monthOf(record),
                          day = calendar::RemindersFile::dayOf(record);
                const qint64 start = calendar::RemindersFile::recordOffset(record);
                const int length = start + 2 <= n ? quint8(cut[start]) | quint8(cut[start + 1]) << 8 : 0;
                const bool inside = start + 2 <= n && length <= 398 && start + 2 + length <= n;
                QVERIFY2(table.cell(month, day) == (inside ? full.cell(month, day) : QString()),
                         qPrintable(QStringLiteral("length %1, record %2").arg(n).arg(record)));
            }
        }
    }

    // The real start-up and exit on damaged reminders: nothing is cut or written.
    void damagedRemindersFileIsNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("stored");
        const QByteArray good = goodReminders() + randomBytes(148800, 7);
        const QByteArray noise = randomBytes(297600, 8);
        for (qsizetype n : {0, 1, 2, 399, 400, 401, 74000, 148799, 148800, 148801, 297600}) {
            QTest::addRow("good cut to %lld", qlonglong(n)) << good.left(n);
            QTest::addRow("noise of %lld", qlonglong(n)) << noise.left(n);
        }
    }
    void damagedRemindersFileIsNeverWritten()
    {
        QFETCH(QByteArray, stored);
        StartupFolder folder{{QStringLiteral("kal.dat"), stored}};
        QVERIFY(folder.startAndExit());
        QCOMPARE(folder.messages(), QStringList());
        QVERIFY(readFile(folder.file(QStringLiteral("kal.dat"))) == stored);
    }

    // A file in the database's place that is not our database: start-up
    // says so and ends, and the file is left exactly as it was.
    void notesFileThatIsNotADatabaseIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("text") << QByteArray("Lista zakupów:\nmleko\nchleb\n");
        QTest::newRow("noise") << randomBytes(4096, 3);
        QTest::newRow("zeros") << QByteArray(8192, '\0');
        QTest::newRow("header then noise") << QByteArray("SQLite format 3\0", 16) + randomBytes(4080, 4);
        QTest::newRow("cut database") << sqliteWithOtherTables().left(100);
        QTest::newRow("someone else's database") << sqliteWithOtherTables();
    }
    void notesFileThatIsNotADatabaseIsLeftAlone()
    {
        QFETCH(QByteArray, stored);
        StartupFolder folder{{QStringLiteral("wexli.db"), stored}};
        QVERIFY(!folder.start());
        QCOMPARE(folder.messages().size(), 1);
        QVERIFY2(!folder.messages().first().trimmed().isEmpty(), "the message says nothing");
        QCOMPARE(readFile(folder.file(QStringLiteral("wexli.db"))), stored);
    }

    // Nothing in a folder that cannot be written to is changed; start-up
    // either works from what is there or says why it cannot.
    void readOnlyDataFolderIsNeverWritten()
    {
        StartupFolder folder;
        Tmpfs tmpfs;
        const bool root = geteuid() == 0;
        if (root && !tmpfs.mount(folder.path(), "4m"))
            QSKIP("no way to make a read-only folder here: running as root without mount");
        // A full start and a clean end leave the data files behind.
        QVERIFY(folder.startAndExit());
        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(files.contains(QStringLiteral("wexli.db")) && files.contains(QStringLiteral("wexli.dat")));
        if (root) {
            QVERIFY(tmpfs.remountReadOnly());
        } else {
            for (const QString &name : files)
                QFile::setPermissions(folder.file(name), QFile::ReadOwner);
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        }

        if (!folder.startAndExit())
            QVERIFY2(!folder.messages().isEmpty(), "start-up ended without a word");
        if (!root)
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(folder.changed(), QStringList());
    }

    // A disk with no byte left: start-up works or says why it cannot, and
    // what is stored stays as it was.
    void fullDiskLosesNothing()
    {
        StartupFolder folder;
        Tmpfs tmpfs;
        if (!tmpfs.mount(folder.path(), "1m"))
            QSKIP("no small file system can be mounted here");
        QVERIFY(folder.startAndExit());
        fillUp(folder.path());

        if (!folder.startAndExit())
            QVERIFY2(!folder.messages().isEmpty(), "start-up ended without a word");
        const Entries after = entriesOf(folder.path());
        for (const auto &[name, bytes] : folder.entriesBefore()) {
            if (name == QLatin1String("wexli.dat")) {
                // Start-up and exit write the settings in place.
                QCOMPARE(after.at(name).size(), bytes.size());
                continue;
            }
            QVERIFY2(after.count(name) && after.at(name) == bytes, qPrintable(name));
        }
    }
};

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
