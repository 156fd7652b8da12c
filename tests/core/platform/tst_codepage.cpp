// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/CodePage.h"

#include <QTest>

using namespace platform;

class TestCodePage final : public QObject {
    Q_OBJECT
private slots:
    void polishTextRoundTrips()
    {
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
            if (decoded != QChar(0xFFFD))
                QCOMPARE(CodePage::encode(decoded), one);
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
        QVERIFY(CodePage::encode(text).contains('?'));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
