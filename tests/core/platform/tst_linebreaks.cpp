// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/LineBreaks.h"

#include <QTest>

using namespace platform;

namespace {

// Both are single UTF-16 units that an editor may draw as nothing or as a real break, so they are
// given by code number and not typed into the literals.
const QChar lineSeparator(0x2028);
const QChar paragraphSeparator(0x2029);

} // namespace

// Qt Test calls restore() once for each row of restore_data(). Those rows give restore only the
// two texts; editRangeDecides() adds the place of the edit, for texts that can be matched in more
// than one way.
class tst_linebreaks final : public QObject {
    Q_OBJECT
private slots:
    // The name must stay that of the test plus "_data", which is how Qt Test pairs them.
    void restore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown"); // what the view shows, perhaps edited
        QTest::addColumn<QString>("expected");

        // Shown and not changed: exactly as stored.
        QTest::newRow("lone CR") << "a\rb"
                                 << "a\nb"
                                 << "a\rb";
        QTest::newRow("lone LF") << "a\nb"
                                 << "a\nb"
                                 << "a\nb";
        // Three stored characters but two breaks: the first CR stands alone and the second belongs
        // to the LF. Positions in stored and shown text therefore drift apart after a CR LF.
        QTest::newRow("CR CR LF") << "a\r\r\nb"
                                  << "a\n\nb"
                                  << "a\r\r\nb";
        // LF CR is no pair, so it shows as two breaks.
        QTest::newRow("LF CR") << "a\n\rb"
                               << "a\n\nb"
                               << "a\n\rb";
        QTest::newRow("line separator") << "a" + QString(lineSeparator) + "b"
                                        << "a\nb"
                                        << "a" + QString(lineSeparator) + "b";
        QTest::newRow("paragraph separator") << "a" + QString(paragraphSeparator) + "b"
                                             << "a\nb"
                                             << "a" + QString(paragraphSeparator) + "b";
        // Each mark shows as one line break, so the last one gives the shown text a trailing "\n".
        QTest::newRow("frame marks") << "a" + QString(QChar(0xFDD0)) + "b" + QChar(0xFDD1) << "a\nb\n"
                                     << "a" + QString(QChar(0xFDD0)) + "b" + QChar(0xFDD1);
        QTest::newRow("every kind, at both ends") << "\r\na\rb\nc\r"
                                                  << "\na\nb\nc\n"
                                                  << "\r\na\rb\nc\r";
        QTest::newRow("empty") << ""
                               << ""
                               << "";

        // Edited: the stored line breaks outside the edit stay, new ones are CR LF.
        QTest::newRow("typed at the end") << "a\rb"
                                          << "a\nbc\nd"
                                          << "a\rbc\r\nd";
        // Here the common end "\na\nb" or "a\nb" is what ties the CR to its old place; the typed
        // break before it is new.
        QTest::newRow("typed at the start") << "a\rb"
                                            << "x\na\nb"
                                            << "x\r\na\rb";
        // The text before and after the X is unchanged, so LF, CR and CR LF each keep their kind.
        QTest::newRow("typed between breaks") << "a\nb\rc\r\nd"
                                              << "a\nbX\nc\nd"
                                              << "a\nbX\rc\r\nd";
        QTest::newRow("line break typed after CR LF") << "a\r\n"
                                                      << "a\n\n"
                                                      << "a\r\n\r\n";
        QTest::newRow("line break deleted") << "a\rb\nc"
                                            << "ab\nc"
                                            << "ab\nc";
        // Neither the first nor the last character matches the stored text, so nothing ties the
        // middle to it and even the untouched CR and LF come out as CR LF.
        QTest::newRow("edits at both ends") << "a\rb\nc"
                                            << "Xa\nb\ncY"
                                            << "Xa\r\nb\r\ncY";
        QTest::newRow("all replaced") << "a\rb"
                                      << "xyz"
                                      << "xyz";
        QTest::newRow("all deleted") << "a\rb"
                                     << ""
                                     << "";
        QTest::newRow("into an empty note") << ""
                                            << "a\nb"
                                            << "a\r\nb";
    }
    // The second comparison turns the frame marks into "\n" after toLf, so that the row with marks
    // can be compared with its shown text too.
    void restore()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        const QString restored = LineBreaks::restore(stored, shown);
        QCOMPARE(restored, expected);
        // Whatever was kept, the view would show the same again.
        QCOMPARE(LineBreaks::toLf(restored).replace(QChar(0xFDD0), u'\n').replace(QChar(0xFDD1), u'\n'), shown);
    }

    // A line break typed just before stored ones could match either; where
    // the edit was decides.
    void editRangeDecides()
    {
        // The stored breaks are CR, then CR LF. The shown text has three breaks, at 4, 6 and 7,
        // and one of them is new.
        const QString stored = QStringLiteral("trzy\r\r\nx");
        const QString shown = QStringLiteral("trzy\nA\n\nx"); // Enter and "A" typed after "trzy"
        // The range is start and end in the shown text, end not included: 4 to 6 covers "\nA", so
        // the breaks at 6 and 7 are the stored CR and CR LF.
        QCOMPARE(LineBreaks::restore(stored, shown, 4, 6), QStringLiteral("trzy\r\nA\r\r\nx"));
        // Typed after the first break instead: "A" and Enter.
        QCOMPARE(LineBreaks::restore(stored, shown, 5, 7), QStringLiteral("trzy\rA\r\n\r\nx"));
        // A range wider than the text keeps nothing it cannot be sure of.
        QCOMPARE(LineBreaks::restore(stored, shown, 0, 100), QStringLiteral("trzy\r\nA\r\n\r\nx"));
    }

    void otherCharactersAreKept()
    {
        // Built from QChar values because a NUL or a lone surrogate cannot be relied on inside a
        // plain literal. Vertical tab, form feed and U+0085 must not be taken for line breaks.
        const QString stored =
            QString(QChar(0)) + QChar(0xFEFF) + QChar(0xD800) + QStringLiteral("\t\v\f") + QChar(0x85);
        QCOMPARE(LineBreaks::restore(stored, stored), stored);
        // Only the added break is new, so the odd characters before it must come through unit by
        // unit.
        QCOMPARE(LineBreaks::restore(stored, stored + QStringLiteral("\n")), stored + QStringLiteral("\r\n"));
    }
};

QTEST_MAIN(tst_linebreaks)
#include "tst_linebreaks.moc"
