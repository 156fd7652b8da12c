// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/SettingsFile.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using common::SettingsField;
using common::SettingsFile;
namespace layout = common::SettingsLayout;
using testsupport::readFile;
using testsupport::writeFile;

// Checks the settings layout table against positions and bytes typed in by hand, so a shifted or
// resized field cannot pass unnoticed. One test writes the defaults and compares the whole 91-byte
// file. The other is data-driven: for each field it writes that field alone over a patterned file,
// then parses the same bytes back. Both work on files in one temporary directory held by the test
// object. The enum is registered as a metatype so that it can travel through a QTest data column.
Q_DECLARE_METATYPE(SettingsField)

// The table of the settings file against the byte layout written out by hand.
class TestSettingsTable final : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void newFileHoldsTheDefaults()
    {
        // Positions 1, 10, 20, 30 zero; 40..49 ten zero bytes; 60, 70, 80 zero; language 1 at 90.
        QByteArray expected(91, '\0');
        // Positions count from 1, so position 90 is index 89. The value 1 is stored low byte
        // first, which leaves the last byte, index 90, zero.
        expected[89] = '\x01';
        const QString path = dir.filePath(QStringLiteral("new.dat"));
        SettingsFile f;
        QVERIFY(f.open(path, nullptr));
        QVERIFY(f.writeAll(Module1::Settings()));
        f.close();
        QCOMPARE(readFile(path), expected);
        const Module1::Settings s;
        // The default date is ten NUL characters, not an empty string, which matches the ten zero
        // bytes at 40..49.
        QCOMPARE(s.lastRunDate, QString(10, QChar(0)));
        QCOMPARE(s.language, qint16(1));
        QCOMPARE(s.popupOnTop, qint16(0));
    }

    void eachFieldOnItsBytes_data()
    {
        QTest::addColumn<SettingsField>("field");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("mainLeft") << SettingsField::MainLeft << 1 << QByteArray("\x78\x56\x34\x12", 4);
        QTest::newRow("mainTop") << SettingsField::MainTop << 10 << QByteArray("\x78\x56\x34\x12", 4);
        QTest::newRow("calendarLeft") << SettingsField::CalendarLeft << 20 << QByteArray("\x78\x56\x34\x12", 4);
        QTest::newRow("calendarTop") << SettingsField::CalendarTop << 30 << QByteArray("\x78\x56\x34\x12", 4);
        // The Polish letters take one byte each in Windows-1250, so ten characters fill exactly
        // ten bytes.
        QTest::newRow("lastRunDate") << SettingsField::LastRunDate << 40 << QByteArray("22.12.\xB3\xF3\xBF\xB9", 10);
        QTest::newRow("popupOnTop") << SettingsField::PopupOnTop << 60 << QByteArray("\x34\x12", 2);
        QTest::newRow("popupLeft") << SettingsField::PopupLeft << 70 << QByteArray("\x78\x56\x34\x12", 4);
        QTest::newRow("popupTop") << SettingsField::PopupTop << 80 << QByteArray("\x78\x56\x34\x12", 4);
        QTest::newRow("language") << SettingsField::Language << 90 << QByteArray("\x34\x12", 2);
    }
    void eachFieldOnItsBytes()
    {
        QFETCH(SettingsField, field);
        QFETCH(int, position);
        QFETCH(QByteArray, bytes);
        const layout::Field &row = layout::field(field);
        QCOMPARE(row.position, qint64(position));
        QCOMPARE(row.width, int(bytes.size()));

        // Writing the field changes its bytes only.
        Module1::Settings s;
        s.mainLeft = s.mainTop = s.calendarLeft = s.calendarTop = s.popupLeft = s.popupTop = 0x12345678;
        s.popupOnTop = s.language = 0x1234;
        s.lastRunDate = QStringLiteral("22.12.łóżą");
        const QString path = dir.filePath(QStringLiteral("field.dat"));
        // The filler 0xAA occurs in none of the field bytes above, so a write that strays outside
        // its field shows up.
        writeFile(path, QByteArray(91, char(0xAA)));
        SettingsFile f;
        QVERIFY(f.open(path, nullptr));
        QVERIFY(f.write(field, s));
        f.close();
        QByteArray expected(91, char(0xAA));
        expected.replace(position - 1, bytes.size(), bytes);
        QCOMPARE(readFile(path), expected);

        // Reading the bytes fills that member only.
        Module1::Settings back;
        SettingsFile::parse(expected, back);
        Module1::Settings other;
        // Parsing filler alone gives the values that the members other than the tested one must
        // have.
        SettingsFile::parse(QByteArray(91, char(0xAA)), other);
        std::visit([&](auto member) { QCOMPARE(back.*member, s.*member); }, row.member);
        for (const layout::Field &r : layout::fields)
            if (r.id != field)
                std::visit([&](auto member) { QCOMPARE(back.*member, other.*member); }, r.member);
    }
};

QTEST_GUILESS_MAIN(TestSettingsTable)
#include "tst_settingstable.moc"
