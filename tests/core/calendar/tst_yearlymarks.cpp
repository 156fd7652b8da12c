// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/YearlyMarks.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using calendar::YearlyMarks;

// Makes the enum known to Qt's meta-type system, which carries the values from addColumn to
// QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(YearlyMarks::Load)

namespace {

using Slots = QList<QPair<int, int>>;

// Builds the expected marks through setMarked, so a slot that no year has would be dropped here
// without notice.
YearlyMarks marksOf(const Slots &marked)
{
    YearlyMarks marks;
    for (const auto &[month, day] : marked)
        marks.setMarked(month, day, true);
    return marks;
}

} // namespace

// Takes marks through saving and loading and checks both the bytes on disk and the Load result
// that tells missing, damaged and unreadable files apart. A load replaces what the object held,
// whatever its result. The remaining tests cover the messages, the slots that can be marked and
// the real date a mark falls on in a given year.
class TestYearlyMarks final : public QObject {
    Q_OBJECT
private slots:
    void writesTheBytesOfTheFormat();
    void roundTripLeavesKalDatAlone();
    void loads_data();
    void loads();
    void missingFileMeansNoMarks();
    void unreadableFileIsReported();
    void failedSaveSaysWhy();
    void messagesNameTheFileInBothLanguages();
    void slotsNoYearHasAreNeverMarked();
    void leapDayFallsOnTheLastDayOfFebruary();
};

void TestYearlyMarks::writesTheBytesOfTheFormat()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(YearlyMarks::fileName);
    QVERIFY(marksOf({{12, 24}, {3, 15}}).save(path));
    // loads() reads this same fixture back as 15 March and 24 December, so writing and reading are
    // held to one set of bytes.
    QCOMPARE(testsupport::readFile(path), testsupport::readFile(testsupport::dataPath("yearly-two.dat")));
    // The mask 0x7077 keeps the owner, group and other bits and leaves out 0x0700, the current
    // user's rights, which vary with who runs the test.
    QCOMPARE(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

    // Unmarking the last slot leaves the header alone.
    QVERIFY(YearlyMarks().save(path));
    QCOMPARE(testsupport::readFile(path), QByteArray("wexli yearly marks 1\n"));
    // The second save replaced an existing file, and the narrow rights have to hold for that file
    // too.
    QCOMPARE(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

void TestYearlyMarks::roundTripLeavesKalDatAlone()
{
    QTemporaryDir dir;
    const QString kal = dir.filePath(QStringLiteral("kal.dat"));
    const QByteArray kalBytes = testsupport::readFile(testsupport::dataPath("kal-polish.dat"));
    testsupport::writeFile(kal, kalBytes);
    const QString path = dir.filePath(YearlyMarks::fileName);

    // The set holds the first and the last slot of the year and 29 February, which must come back
    // as a slot of its own and not as the 28th.
    const YearlyMarks saved = marksOf({{1, 1}, {2, 29}, {7, 31}, {12, 31}});
    QVERIFY(saved.save(path));
    YearlyMarks loaded;
    QCOMPARE(loaded.load(path), YearlyMarks::Load::Loaded);
    QVERIFY(loaded == saved);
    QVERIFY(loaded.isMarked(2, 29));
    QVERIFY(!loaded.isMarked(2, 28));
    QCOMPARE(testsupport::readFile(kal), kalBytes);
    // The save wrote one file and left no temporary one behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("kal.dat"), YearlyMarks::fileName}));
}

void TestYearlyMarks::loads_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<YearlyMarks::Load>("result");
    QTest::addColumn<Slots>("marked");
    QTest::newRow("two") << "yearly-two.dat" << YearlyMarks::Load::Loaded << Slots{{3, 15}, {12, 24}};
    // CR LF line ends and an incomplete end of the last line are accepted without a warning: the
    // result is Loaded and both marks are there.
    QTest::newRow("CR LF, last line cut") << "yearly-crlf.dat" << YearlyMarks::Load::Loaded << Slots{{3, 15}, {12, 24}};
    // Damaged does not mean that marks were found. Here none are, while the row with bad lines
    // keeps three under the same result.
    QTest::newRow("short") << "yearly-short.dat" << YearlyMarks::Load::Damaged << Slots{};
    QTest::newRow("garbage") << "yearly-garbage.dat" << YearlyMarks::Load::Damaged << Slots{};
    // The lines that still read are kept.
    QTest::newRow("bad lines") << "yearly-badlines.dat" << YearlyMarks::Load::Damaged
                               << Slots{{2, 29}, {3, 15}, {12, 24}};
}

void TestYearlyMarks::loads()
{
    QFETCH(QString, fixture);
    QFETCH(YearlyMarks::Load, result);
    QFETCH(Slots, marked);
    QTemporaryDir dir;
    const QString path = dir.filePath(YearlyMarks::fileName);
    const QByteArray bytes = testsupport::readFile(testsupport::dataPath(fixture));
    testsupport::writeFile(path, bytes);
    YearlyMarks marks;
    // 1 June is in none of the fixtures' expected marks, so it shows whether load() clears the old
    // marks or adds to them.
    marks.setMarked(6, 1, true);
    QCOMPARE(marks.load(path), result);
    QVERIFY(marks == marksOf(marked));
    // Reading never repairs or truncates.
    QCOMPARE(testsupport::readFile(path), bytes);
}

void TestYearlyMarks::missingFileMeansNoMarks()
{
    QTemporaryDir dir;
    YearlyMarks marks = marksOf({{5, 5}});
    // A missing file also replaces the marks: 5 May is gone afterwards.
    QCOMPARE(marks.load(dir.filePath(YearlyMarks::fileName)), YearlyMarks::Load::Missing);
    QVERIFY(marks.isEmpty());
    // Having no file yet is a normal state, so there is no message to show for it.
    QCOMPARE(YearlyMarks::loadMessage(YearlyMarks::Load::Missing, QStringLiteral("x"), true), QString());

    // An empty file is a file cut short: damaged, not missing.
    testsupport::writeFile(dir.filePath(YearlyMarks::fileName), {});
    QCOMPARE(marks.load(dir.filePath(YearlyMarks::fileName)), YearlyMarks::Load::Damaged);
    // So is one far larger than every slot written out.
    testsupport::writeFile(dir.filePath(YearlyMarks::fileName),
                           "wexli yearly marks 1\n" + QByteArray("03-15\n").repeated(4000));
    // The file has 21 + 4000 * 6 = 24021 bytes, while the 366 slots that can be marked need 21 +
    // 366 * 6 = 2217. Its lines are well formed, yet no mark is kept, unlike in a file with a few
    // bad lines.
    QCOMPARE(marks.load(dir.filePath(YearlyMarks::fileName)), YearlyMarks::Load::Damaged);
    QVERIFY(marks.isEmpty());
}

void TestYearlyMarks::unreadableFileIsReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(YearlyMarks::fileName);
    // A folder at the file's path exists but cannot be read as a file. Unlike removed permissions,
    // this also works when the tests run as root.
    QVERIFY(QDir().mkdir(path));
    YearlyMarks marks;
    QCOMPARE(marks.load(path), YearlyMarks::Load::Unreadable);
    QVERIFY(marks.isEmpty());
}

void TestYearlyMarks::failedSaveSaysWhy()
{
    QTemporaryDir dir;
    // A folder where the file should be: neither it nor the marks' old file change.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    testsupport::writeFile(blocked, "not a folder");
    QString error;
    // The parent of the path is a plain file, so nothing can be created below it. The save has to
    // return false, give a reason and leave that file's content alone.
    QVERIFY(!marksOf({{3, 15}}).save(QDir(blocked).filePath(YearlyMarks::fileName), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(testsupport::readFile(blocked), QByteArray("not a folder"));
}

void TestYearlyMarks::messagesNameTheFileInBothLanguages()
{
    const QString path = QStringLiteral("/data/yearly.dat");
    // The text must carry the full path and the name of the feature in the chosen language, so
    // that a user can tell which file is meant.
    for (const bool polish : {true, false}) {
        for (const auto result : {YearlyMarks::Load::Damaged, YearlyMarks::Load::Unreadable}) {
            const QString text = YearlyMarks::loadMessage(result, path, polish);
            QVERIFY(text.contains(path));
            QVERIFY(text.contains(polish ? QStringLiteral("„co roku”") : QStringLiteral("\"every year\"")));
        }
        // The system's reason is passed through as it came, in both languages.
        QVERIFY(YearlyMarks::saveMessage(path, QStringLiteral("No space left"), polish).contains("No space left"));
    }
    QVERIFY(YearlyMarks::loadMessage(YearlyMarks::Load::Damaged, path, true)
            != YearlyMarks::loadMessage(YearlyMarks::Load::Damaged, path, false));
}

void TestYearlyMarks::slotsNoYearHasAreNeverMarked()
{
    YearlyMarks marks;
    // Covers days past the end of a month as well as months and days just outside 1 to 12 and 1 to
    // 31. They are ignored without an error, so callers need not check first.
    for (const auto &[month, day] : Slots{{2, 30}, {2, 31}, {4, 31}, {0, 1}, {13, 1}, {1, 0}, {1, 32}})
        marks.setMarked(month, day, true);
    QVERIFY(marks.isEmpty());
    // Encoding must agree with isEmpty(): the header and no lines.
    QCOMPARE(marks.encode(), QByteArray("wexli yearly marks 1\n"));
}

void TestYearlyMarks::leapDayFallsOnTheLastDayOfFebruary()
{
    QCOMPARE(calendar::yearlyDay(2028, 2, 29), QDate(2028, 2, 29));
    // In a year without 29 February the mark moves to the 28th and is not skipped.
    QCOMPARE(calendar::yearlyDay(2027, 2, 29), QDate(2027, 2, 28));
    // 2100 can be divided by 4 but is no leap year, as century years need to be divisible by 400.
    QCOMPARE(calendar::yearlyDay(2100, 2, 29), QDate(2100, 2, 28));
    QCOMPARE(calendar::yearlyDay(2027, 12, 31), QDate(2027, 12, 31));
    // Just 29 February is moved. Other days that do not exist give an invalid date, even in a leap
    // year, so callers have to check the result.
    QVERIFY(!calendar::yearlyDay(2028, 2, 30).isValid());
    QVERIFY(!calendar::yearlyDay(2028, 4, 31).isValid());
}

QTEST_GUILESS_MAIN(TestYearlyMarks)
#include "tst_yearlymarks.moc"
