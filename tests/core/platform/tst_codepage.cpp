// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/CodePage.h"

#include <QStringDecoder>
#include <QTest>

using namespace platform;

// Checks the conversion between QString and single-byte text in both directions: against fixed
// bytes, by taking all 256 byte values through decode and back, and against Qt's own windows-1250
// decoder. Text the code page cannot hold must be refused by canEncode, while encode still returns
// bytes for it, with a question mark among them. The tests share no state, so each can run alone.
class TestCodePage final : public QObject {
    Q_OBJECT
private slots:
    void polishTextRoundTrips()
    {
        // In the expected bytes below, D is written as \x44 because a plain D after \xd3 would be
        // taken as another digit of that escape.
        const QString text = QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ €");
        // The bytes the Windows code page gives for that text.
        const QByteArray bytes("Za\xbf\xf3\xb3\xe6 g\xea\x9c\x6c\xb9 ja\x9f\xf1 \xa3\xd3\x44\x8f \x80");
        QCOMPARE(CodePage::encode(text), bytes);
        QCOMPARE(CodePage::decode(bytes), text);
        QVERIFY(CodePage::canEncode(text));
    }

    void everyByteDecodesAndAssignedOnesRoundTrip()
    {
        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            const QString decoded = CodePage::decode(one);
            QCOMPARE(decoded.size(), 1);
            // A byte that decodes to U+FFFD, the replacement character, is excused from the trip
            // back, but it still had to give exactly one character.
            if (decoded != QChar(0xFFFD))
                QCOMPARE(CodePage::encode(decoded), one);
        }
    }

    // Every upper byte against the system's own Windows-1250 decoder (ICU),
    // so that two characters swapped in the table fail here.
    void upperHalfMatchesTheSystemDecoder()
    {
        QStringDecoder system("windows-1250");
        if (!system.isValid())
            QSKIP("this Qt has no windows-1250 decoder (built without ICU)");
        // Bytes Windows leaves unassigned; it reads them as the C1 control of the same value.
        const QByteArray unassigned("\x81\x83\x88\x90\x98");
        for (int b = 0x80; b < 0x100; ++b) {
            const QByteArray one(1, char(b));
            const QString ours = CodePage::decode(one);
            // Byte 0x81, for example, must decode to U+0081; the system decoder is not asked about
            // these five.
            if (unassigned.contains(char(b))) {
                QCOMPARE(ours, QString(QChar(b)));
                continue;
            }
            const QString theirs = system.decode(one);
            QVERIFY2(ours == theirs,
                     qPrintable(QStringLiteral("byte 0x%1: U+%2, the system reads U+%3")
                                    .arg(b, 2, 16)
                                    .arg(ours.isEmpty() ? 0 : ours.at(0).unicode(), 4, 16, QLatin1Char('0'))
                                    .arg(theirs.isEmpty() ? 0 : theirs.at(0).unicode(), 4, 16, QLatin1Char('0'))));
            // The system's text is encoded here, not ours, so the encoding direction is held to
            // the same outside reference.
            QCOMPARE(CodePage::encode(theirs), one);
        }
    }

    void refusesWhatItCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("cyrillic") << QStringLiteral("привет");
        QTest::newRow("emoji") << QStringLiteral("a\U0001F600");
        QTest::newRow("cjk") << QStringLiteral("日本");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800));
    }
    void refusesWhatItCannotHold()
    {
        QFETCH(QString, text);
        QVERIFY(!CodePage::canEncode(text));
        // No row of the data has a question mark in it, so one found here was put in by encode.
        QVERIFY(CodePage::encode(text).contains('?'));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
