// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/SettingsFile.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using common::SettingsField;
using common::SettingsFile;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Fixes the byte order whatever machine runs the test: 1500 is 0x05DC and becomes DC 05 00 00.
QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Negative values are stored in two's complement, so -1 becomes FF FF.
QByteArray le16(qint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The expected file, built by hand from the byte layout.
QByteArray image(qint32 mainLeft, qint32 mainTop, qint32 calLeft, qint32 calTop, const QByteArray &date, qint16 onTop,
                 qint32 popLeft, qint32 popTop, qint16 language, char gap = '\0')
{
    // Starts with 91 gap bytes and lays the fields over them. Each replacement is as long as what
    // it replaces, so the offsets stay valid; the last field covers bytes 89 and 90. Bytes between
    // fields, such as 4 to 8, keep the gap value.
    QByteArray b(91, gap);
    b.replace(0, 4, le32(mainLeft));
    b.replace(9, 4, le32(mainTop));
    b.replace(19, 4, le32(calLeft));
    b.replace(29, 4, le32(calTop));
    // Padded or cut to exactly 10 bytes, since a date of another length would shift the fields
    // after it.
    b.replace(39, 10, date.leftJustified(10, '\0', true));
    b.replace(59, 2, le16(onTop));
    b.replace(69, 4, le32(popLeft));
    b.replace(79, 4, le32(popTop));
    b.replace(89, 2, le16(language));
    return b;
}

} // namespace

// Compares the settings file with images built from fixed byte positions, for writing the whole
// file, writing single fields and reading files cut at awkward places. The tests share one
// temporary folder, so each uses a file name of its own; the rows of readsDamagedFiles write
// theirs anew.
class TestSettingsFile final : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void writesEveryFieldAtItsPosition()
    {
        const QString path = dir.filePath(QStringLiteral("all.dat"));
        SettingsFile f;
        bool existed = true;
        QVERIFY(f.open(path, &existed));
        QVERIFY(!existed);
        Module1::Settings s;
        s.mainLeft = 9600;
        s.mainTop = -15;
        // 70000 and, below, 123456 do not fit into 16 bits, so a position stored too narrowly
        // would show. The -15 above checks the sign.
        s.calendarLeft = 70000;
        s.calendarTop = 30;
        s.lastRunDate = SettingsFile::fitDate(QStringLiteral("22.12.2026"));
        s.popupOnTop = -1;
        s.popupLeft = 123456;
        s.popupTop = 7;
        s.language = 0;
        QVERIFY(f.writeAll(s));
        // Closed first, so that the comparison sees the finished file.
        f.close();
        QCOMPARE(readFile(path), image(9600, -15, 70000, 30, "22.12.2026", -1, 123456, 7, 0));
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    void writesOnlyTheFieldAsked()
    {
        const QString path = dir.filePath(QStringLiteral("one.dat"));
        // AA differs from both zero and the values written, so a byte changed outside the field
        // asked for shows up.
        writeFile(path, QByteArray(91, char(0xAA)));
        SettingsFile f;
        QVERIFY(f.open(path, nullptr));
        Module1::Settings s;
        s.lastRunDate = SettingsFile::fitDate(QStringLiteral("1/2/26"));
        // The other members of s hold their defaults, and none of them may reach the file.
        QVERIFY(f.write(SettingsField::LastRunDate, s));
        QByteArray expected(91, char(0xAA));
        // The six characters of the date are followed by four spaces, so nothing of the old
        // content is left in the field.
        expected.replace(39, 10, QByteArray("1/2/26    "));
        QCOMPARE(readFile(path), expected);

        // Takes a path and not an open file, and changes the two calendar positions alone. The
        // date written just before stays.
        QVERIFY(SettingsFile::writeCalendarPlace(path, 1500, 3000));
        expected.replace(19, 4, le32(1500));
        expected.replace(29, 4, le32(3000));
        QCOMPARE(readFile(path), expected);
    }

    void readsDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint32>("mainLeft");
        QTest::addColumn<qint32>("popupTop");
        QTest::addColumn<qint16>("language");
        const QByteArray full = image(100, 200, 300, 400, "2026-12-22", -1, 500, 600, 0);
        QTest::newRow("empty") << QByteArray() << 4321 << 0 << qint16(1);
        QTest::newRow("3 bytes") << full.left(3) << 4321 << 0 << qint16(1);
        // popupTop ends at byte 79 + 4 = 83, so it is just complete, while the language at 89 is
        // missing and comes out as 1.
        QTest::newRow("up to popupTop") << full.left(83) << 100 << 600 << qint16(1);
        // One of the two language bytes is there. Half a field counts as missing, so the value is
        // 1 again.
        QTest::newRow("all but last byte") << full.left(90) << 100 << 600 << qint16(1);
        QTest::newRow("whole") << full << 100 << 600 << qint16(0);
        QTest::newRow("longer") << full + QByteArray(500, 'x') << 100 << 600 << qint16(0);
        // Values are not checked for sense on reading: FF in all bytes gives -1 in every number.
        QTest::newRow("garbage") << QByteArray(91, char(0xFF)) << -1 << -1 << qint16(-1);
    }
    void readsDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint32, mainLeft);
        QFETCH(qint32, popupTop);
        QFETCH(qint16, language);
        const QString path = dir.filePath(QStringLiteral("damaged.dat"));
        writeFile(path, bytes);
        SettingsFile f;
        QVERIFY(f.open(path, nullptr));
        Module1::Settings s;
        // A value unlike any in the rows. It survives where the file has no complete mainLeft,
        // which shows that read() leaves a missing field as the caller set it.
        s.mainLeft = 4321;
        f.read(s);
        f.close();
        QCOMPARE(s.mainLeft, mainLeft);
        QCOMPARE(s.popupTop, popupTop);
        QCOMPARE(s.language, language);
        // The date keeps its fixed width even when the file is empty.
        QCOMPARE(s.lastRunDate.size(), 10);
        QCOMPARE(readFile(path), bytes); // reading never changes the file
    }

    void fitsDatesToTenCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("short") << "1/2/26"
                               << "1/2/26    ";
        QTest::newRow("exact") << "22.12.2026"
                               << "22.12.2026";
        // The cut goes by characters and takes no notice of words, so the day number 22 loses its
        // second digit.
        QTest::newRow("long") << "Tuesday, 22 December"
                              << "Tuesday, 2";
    }
    void fitsDatesToTenCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(SettingsFile::fitDate(text), stored);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
