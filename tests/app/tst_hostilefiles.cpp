#include "app/wexli.h"
#include "common/SettingsFile.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <QTest>

#include <sqlite3.h>

using namespace testsupport;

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
        DataFolder data;
        const QString path = data.file(QStringLiteral("wexli.dat"));
        writeFile(path, stored);
        MessageBoxRecorder boxes;
        {
            auto w = startProgram();
            QVERIFY(w);
            QVERIFY(w->isVisible());
        }
        QCOMPARE(boxes.texts, QStringList());
        const QByteArray now = readFile(path);
        QVERIFY2(now.size() >= stored.size(), "the settings file was cut");
        QVERIFY(now.size() <= qMax<qsizetype>(stored.size(), common::SettingsLayout::fileSize));
        QByteArray before = stored, after = now.left(stored.size());
        // The date of this start is the one field start-up writes.
        before.replace(39, 10, QByteArray(10, '.'));
        after.replace(39, 10, QByteArray(10, '.'));
        QCOMPARE(after, before.left(after.size()));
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
        DataFolder data;
        const QString path = data.file(QStringLiteral("wexli.db"));
        writeFile(path, stored);
        MessageBoxRecorder boxes;
        QVERIFY(!startProgram());
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(!boxes.texts.first().trimmed().isEmpty(), "the message says nothing");
        QCOMPARE(readFile(path), stored);
    }
};

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
