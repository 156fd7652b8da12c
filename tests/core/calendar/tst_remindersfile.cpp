// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/RemindersFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using calendar::RemindersFile;
using common::ReminderTable;
using namespace calendar::RemindersLayout;

namespace {

// A record image spelled out: length bytes, text bytes, zero padding.
QByteArray image(quint16 length, const QByteArray &text)
{
    // The length goes low byte first: 398 is 0x018E, so the two bytes are 8E 01.
    QByteArray out;
    out.append(char(length & 0xFF));
    out.append(char(length >> 8));
    out.append(text);
    // The padding fills the record to 400 bytes. A text of 398 bytes leaves none, as 2 + 398 is
    // already 400.
    out.append(QByteArray(400 - out.size(), '\0'));
    return out;
}

// Puts a fixture into the test's own folder as kal.dat, so a test can open and write it while the
// fixture stays as it was.
QString copyOf(const QTemporaryDir &dir, const QString &fixture)
{
    const QString path = dir.filePath(QStringLiteral("kal.dat"));
    // The copy starts from no file, so nothing of an earlier kal.dat can mix with the fixture's
    // bytes.
    QFile::remove(path);
    testsupport::writeFile(path, testsupport::readFile(testsupport::dataPath(fixture)));
    return path;
}

// Records count from 1 here, as in recordNumber: record 67 is the 400 bytes from 66 * 400 = 26400.
// Past the end of the file the result is shorter or empty.
QByteArray recordOf(const QByteArray &file, int record)
{
    return file.mid((record - 1) * 400, 400);
}

// The reminders a table holds, and the records of bytes that cannot be read.
int loadedDays(const ReminderTable &table)
{
    // Goes through 12 * 31 = 372 slots, one per record, so days such as 30 February are looked at
    // too.
    int n = 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            n += !table.cell(m, d).isEmpty();
    return n;
}

int unreadableRecords(const QByteArray &bytes)
{
    // decodeRecord counts from 0, unlike writeRecord and recordNumber, which count from 1. An
    // empty record decodes well and is not counted; a failure is a record whose length or text
    // cannot be taken from the bytes.
    int n = 0;
    QString text;
    for (int i = 0; i < recordCount; ++i)
        n += !RemindersFile::decodeRecord(bytes, i, &text);
    return n;
}

// A date, one more character and then the text, with a CR LF inside that has to survive loading.
// The year differs from that of the other days in the fixture; the slot follows from the record's
// position, not from the date in the text.
const QString polishFirst = QStringLiteral("2016-01-011Zażółć gęślą jaźń\r\nŻÓŁW");

} // namespace

// Checks the fixed layout of the reminders file from three sides: the record arithmetic and record
// images alone, then loading whole files from sound and damaged bytes, then writing through an
// open file. Expected bytes come from image() and the fixtures rather than from encodeRecord, so
// an error shared by the encoder and the decoder cannot hide itself. Tests that write work in a
// temporary folder of their own.
class TestRemindersFile final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot with the _data suffix first and then runs the test of the same name
    // once for each row, so the two names must stay in step.
    void recordNumbers_data();
    void recordNumbers();
    void recordImages_data();
    void recordImages();
    void createsMissingFile();
    void loadsWindowsFile();
    void damagedBytes_data();
    void damagedBytes();
    void damagedFileKeepsItsBytes_data();
    void damagedFileKeepsItsBytes();
    void writesReachTheFileAtOnce();
    void writesFailWithoutFile();
};

// Each month takes 31 records whatever its length, so the number is (month - 1) * 31 + day: 5
// March is 2 * 31 + 5 = 67. The slot for 30 February exists, which is why 1 March is 63 and not 60
// or 61.
void TestRemindersFile::recordNumbers_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("record");
    QTest::newRow("1 January") << 1 << 1 << 1;
    QTest::newRow("31 January") << 1 << 31 << 31;
    QTest::newRow("30 February slot") << 2 << 30 << 61;
    QTest::newRow("1 March") << 3 << 1 << 63;
    QTest::newRow("5 March") << 3 << 5 << 67;
    QTest::newRow("15 March") << 3 << 15 << 77;
    QTest::newRow("31 December") << 12 << 31 << 372;
}

void TestRemindersFile::recordNumbers()
{
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, record);
    QCOMPARE(RemindersFile::recordNumber(month, day), record);
    // The way back has to undo the formula at month ends as well: 31 belongs to January, not to a
    // day 0 of February.
    QCOMPARE(RemindersFile::monthOf(record), month);
    QCOMPARE(RemindersFile::dayOf(record), day);
    QCOMPARE(RemindersFile::recordOffset(record), qint64(record - 1) * 400);
    // The last record starts at 371 * 400 = 148400 and ends at 148800, the size of a complete
    // file.
    if (record == 372)
        QCOMPARE(RemindersFile::recordOffset(record) + 400, qint64(148800));
}

void TestRemindersFile::recordImages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    // An empty text has length 0. That is not the cleared form, which has length 398 over zero
    // bytes, though both load as an empty day.
    QTest::newRow("empty") << QString() << QByteArray(400, '\0');
    QTest::newRow("Dentysta") << QStringLiteral("2017-03-051Dentysta") << image(19, "2017-03-051Dentysta");
    // Each Polish letter takes one byte, as in Windows-1250: Ł is A3, ą is B9 and ę is EA. The
    // length counts 11 + 17 = 28 bytes. A hex escape runs on over any hex digit after it, so a
    // letter from a to f could not follow one directly.
    QTest::newRow("Polish letters") << QStringLiteral("2017-02-150Urodziny Łucji ąę")
                                    << image(28, "2017-02-150Urodziny \xa3ucji \xb9\xea");
    // 11 characters of prefix and 387 of text make 398, the most a record holds. The letter ś is
    // the single byte 9C, so characters and bytes stay equal in number.
    QTest::newRow("387 characters of text fill the record") << QStringLiteral("2017-04-071")
            + QString(387, QChar(0x015B)) << image(398, "2017-04-071" + QByteArray(387, '\x9c'));
    // 411 characters go in and the last 13 are dropped, without an error and without touching the
    // next record.
    QTest::newRow("longer strings are cut to 398") << QStringLiteral("2017-04-071") + QString(400, QLatin1Char('x'))
                                                   << image(398, "2017-04-071" + QByteArray(387, 'x'));
}

void TestRemindersFile::recordImages()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(RemindersFile::encodeRecord(text), expected);
    QString back;
    QVERIFY(RemindersFile::decodeRecord(expected, 0, &back));
    // The cut text is what comes back, so the row with 411 characters compares against its first
    // 398.
    QCOMPARE(back, text.left(398));
    QCOMPARE(RemindersFile::clearedRecord(), image(398, QByteArray(398, '\0')));
}

void TestRemindersFile::createsMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kal.dat"));
    ReminderTable table;
    // Planted so that the last check shows open() emptying the table when there is nothing to
    // load.
    table.cell(3, 5) = QStringLiteral("left over");
    RemindersFile file;
    // Starts as the opposite of the expected answer, so the check fails if open() does not set it.
    bool existed = true;
    file.open(path, table, &existed);
    QVERIFY(!existed);
    QVERIFY(file.isWritable());
    QCOMPARE(testsupport::readFile(path), QByteArray(148800, '\0'));
    // Qt also reports the rights of the current user, which depend on who runs the test, so those
    // bits are masked out. What is left must be reading and writing for the owner alone.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(table.cell(3, 5).isEmpty());
}

void TestRemindersFile::loadsWindowsFile()
{
    QTemporaryDir dir;
    const QString path = copyOf(dir, QStringLiteral("kal-polish.dat"));
    const QByteArray before = testsupport::readFile(path);
    ReminderTable table;
    RemindersFile file;
    file.open(path, table);
    QCOMPARE(loadedDays(table), 5);
    // Empty and cleared records count as readable, so a sound file gives 0 here although just five
    // days hold text.
    QCOMPARE(unreadableRecords(before), 0);
    QCOMPARE(table.cell(1, 1), polishFirst);
    QCOMPARE(table.cell(2, 15), QStringLiteral("2017-02-150Urodziny Łucji"));
    QCOMPARE(table.cell(3, 5), QStringLiteral("2017-03-051Dentysta"));
    QCOMPARE(table.cell(4, 7), QStringLiteral("2017-04-071") + QString(387, QChar(0x015B)));
    QCOMPARE(table.cell(12, 31), QStringLiteral("2017-12-311Sylwester – bal"));
    QVERIFY(table.cell(2, 29).isEmpty()); // the cleared form
    // The date and the character after it, 11 in all, are not part of the reminder's text.
    QCOMPARE(ReminderTable::reminderText(table.cell(12, 31)), QStringLiteral("Sylwester – bal"));
    // Opening an existing file must not write to it, not even to bring it into another form.
    QCOMPARE(testsupport::readFile(path), before);

    // Written back, every day gives the Windows program's bytes.
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day)
            if (!table.cell(month, day).isEmpty())
                QVERIFY(file.writeRecord(RemindersFile::recordNumber(month, day), table.cell(month, day)));
    // Empty days were skipped above because writeRecord with an empty text would store length 0,
    // and the cleared record of 29 February has length 398.
    QCOMPARE(testsupport::readFile(path), before);
}

// A cut of -1 keeps the whole fixture; any other value truncates it to that many bytes. The month,
// day and cell columns name one slot to look at closely, beside the totals.
void TestRemindersFile::damagedBytes_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("unreadable");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("cell");
    QTest::newRow("no bytes") << "kal-short.dat" << 0 << 0 << 372 << 1 << 1 << QString();
    // The third record has its whole text and lacks just part of its padding, so it still loads: 3
    // loaded and 369 unreadable make 372.
    QTest::newRow("short, ends in a padding")
        << "kal-short.dat" << -1 << 3 << 369 << 1 << 2 << QStringLiteral("2017-01-021Drugi dzień");
    // Record 3 starts at byte 800, so 850 leaves its length and 48 bytes of text. The day stays
    // empty instead of showing half a reminder.
    QTest::newRow("short, last text cut") << "kal-short.dat" << 850 << 2 << 370 << 1 << 3 << QString();
    // 801 leaves one of the two length bytes of record 3, too few to read a length. The records
    // before it are unaffected.
    QTest::newRow("short, length cut") << "kal-short.dat" << 801 << 2 << 370 << 1 << 1
                                       << QStringLiteral("2017-01-011Nowy rok");
    QTest::newRow("long: bytes after record 372 ignored") << "kal-long.dat" << -1 << 1 << 0 << 1 << 1 << QString();
    QTest::newRow("long, last record") << "kal-long.dat" << -1 << 1 << 0 << 12 << 31
                                       << QStringLiteral("2017-12-311Ostatni");
    QTest::newRow("length over 398") << "kal-badlength.dat" << -1 << 1 << 2 << 1 << 1 << QString();
    // Records are found by position and not by adding up lengths, so a bad length costs its own
    // record and does not shift the following ones.
    QTest::newRow("length over 398, next record sound")
        << "kal-badlength.dat" << -1 << 1 << 2 << 1 << 3 << QStringLiteral("2017-01-031Trzeci");
    QTest::newRow("garbage") << "kal-garbage.dat" << -1 << 1 << 371 << 1 << 1 << QString();
}

void TestRemindersFile::damagedBytes()
{
    QFETCH(QString, fixture);
    QFETCH(int, cut);
    QFETCH(int, loaded);
    QFETCH(int, unreadable);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, cell);
    QByteArray bytes = testsupport::readFile(testsupport::dataPath(fixture));
    // An empty fixture would let the row that cuts to 0 bytes pass without testing anything.
    QVERIFY(!bytes.isEmpty());
    if (cut >= 0)
        bytes.truncate(cut);
    ReminderTable table;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            table.cell(m, d) = QStringLiteral("stale");
    RemindersFile::load(bytes, table);
    QCOMPARE(loadedDays(table), loaded);
    QCOMPARE(unreadableRecords(bytes), unreadable);
    QCOMPARE(table.cell(month, day), cell);
    // Every slot was set from the bytes: nothing of what the table held before survives.
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            QVERIFY(table.cell(m, d) != QLatin1String("stale"));
    // The one garbage record that loads has a length of exactly 398, the upper limit, and fills
    // its slot completely.
    if (fixture == QLatin1String("kal-garbage.dat"))
        QCOMPARE(table.cell(1, 5).size(), 398);
}

void TestRemindersFile::damagedFileKeepsItsBytes_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("record");
    QTest::newRow("short, record inside") << "kal-short.dat" << 2;
    // The fixture ends inside record 3, while record 67 starts at 26400. The write has to lengthen
    // the file and leave a gap.
    QTest::newRow("short, record past the end") << "kal-short.dat" << 67;
    QTest::newRow("long") << "kal-long.dat" << 372;
    QTest::newRow("length over 398") << "kal-badlength.dat" << 1;
    QTest::newRow("garbage") << "kal-garbage.dat" << 3;
}

// Opening a damaged file leaves it as it is, and a later write replaces the 400 bytes of its own
// record and nothing else.
void TestRemindersFile::damagedFileKeepsItsBytes()
{
    QFETCH(QString, fixture);
    QFETCH(int, record);
    QTemporaryDir dir;
    const QString path = copyOf(dir, fixture);
    const QByteArray before = testsupport::readFile(path);
    ReminderTable table;
    RemindersFile file;
    bool existed = false;
    file.open(path, table, &existed);
    QVERIFY(existed);
    QCOMPARE(testsupport::readFile(path), before);

    QVERIFY(file.writeRecord(record, QStringLiteral("2017-03-051Dentysta")));
    const QByteArray after = testsupport::readFile(path);
    const qint64 start = (record - 1) * 400;
    // The file grows just as far as the record needs and is not filled up to 148800: record 67 in
    // the short file gives 26800 bytes. A write inside the file keeps its size.
    QCOMPARE(after.size(), qMax(before.size(), qsizetype(start + 400)));
    QCOMPARE(after.mid(start, 400), image(19, "2017-03-051Dentysta"));
    QCOMPARE(after.left(qMin(start, qint64(before.size()))), before.left(start));
    // This covers the bytes behind record 372 in the long file, which loading ignores but writing
    // must keep.
    QCOMPARE(after.mid(start + 400), before.mid(start + 400));
    // A gap before a record written past the end reads as empty records.
    QCOMPARE(after.mid(before.size(), qMax(qint64(0), start - before.size())),
             QByteArray(qMax(qint64(0), start - before.size()), '\0'));
}

void TestRemindersFile::writesReachTheFileAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kal.dat"));
    ReminderTable table;
    RemindersFile file;
    file.open(path, table);
    QVERIFY(file.writeRecord(67, QStringLiteral("2017-03-051Dentysta")));
    // Record 1 was all zeros in the new file, yet clearing it still writes the cleared form with
    // its length of 398.
    QVERIFY(file.clearRecord(1));
    // Read through another handle while ours stays open.
    const QByteArray bytes = testsupport::readFile(path);
    QCOMPARE(bytes.size(), 148800);
    QCOMPARE(recordOf(bytes, 67), image(19, "2017-03-051Dentysta"));
    QCOMPARE(recordOf(bytes, 1), image(398, QByteArray(398, '\0')));
    // Records run from 1 to 372. The numbers on either side are refused, and the file keeps its
    // size and bytes.
    QVERIFY(!file.writeRecord(0, QStringLiteral("x")));
    QVERIFY(!file.writeRecord(373, QStringLiteral("x")));
    QCOMPARE(testsupport::readFile(path), bytes);
}

void TestRemindersFile::writesFailWithoutFile()
{
    QTemporaryDir dir;
    // The folder "missing" is not there, so open() can neither find the file nor create it.
    const QString path = dir.filePath(QStringLiteral("missing/kal.dat"));
    ReminderTable table;
    table.cell(1, 1) = QStringLiteral("left over");
    RemindersFile file;
    file.open(path, table);
    QVERIFY(!file.isOpen());
    // The table is emptied even though opening failed, so reminders of an earlier file do not stay
    // on show.
    QVERIFY(table.cell(1, 1).isEmpty());
    QVERIFY(!file.writeRecord(1, QStringLiteral("2017-01-011x")));
    QVERIFY(!file.clearRecord(1));
    // A failed write must not create the file or its folder either.
    QVERIFY(!QFile::exists(path));
}

// Supplies a main() with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRemindersFile)
#include "tst_remindersfile.moc"
