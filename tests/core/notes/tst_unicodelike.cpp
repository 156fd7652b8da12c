// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/Schema.h"
#include "core/platform/Database.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sqlite3.h>

using platform::Database;

// The LIKE of the notes connection, checked through SQL as the searches use it.
class TestUnicodeLike final : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // One connection serves all the tests, so a test must leave nothing behind on it. It is closed
    // in cleanupTestCase, before dir removes the folder with the file.
    std::unique_ptr<Database> db;

    // Both operands are bound, so quotes and backslashes in a case need no SQL escaping, and an
    // invalid QVariant can stand for null. The answer is 1, 0 or null.
    QVariant like(const QVariant &text, const QVariant &pattern)
    {
        return db->scalar(QStringLiteral("select ? like ?"), {text, pattern});
    }

private slots:
    void initTestCase() { db = notes::openNotesDatabase(dir.filePath(QStringLiteral("like.db"))); }
    void cleanupTestCase() { db.reset(); }

    void matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("expected");

        QTest::newRow("ascii upper pattern") << "ala ma kota"
                                             << "%KOT%" << true;
        QTest::newRow("polish upper over lower") << "jadę do łodzi, łódź"
                                                 << "%ŁÓDŹ%" << true;
        QTest::newRow("polish lower over upper") << "KSIĄŻKI"
                                                 << "%książki%" << true;
        // Folding changes case only and strips no accents: ł and l, ó and o remain different
        // letters.
        QTest::newRow("polish letters differ") << "lodz"
                                               << "%łódź%" << false;
        QTest::newRow("ogonek is not plain a") << "ksiazki"
                                               << "%książki%" << false;
        // The pattern ends in final sigma, the text in a capital one. Both fold to the ordinary σ;
        // plain lowercasing would leave ς as it is and miss the match.
        QTest::newRow("greek final sigma folds as sigma") << "ΟΔΟΣ"
                                                          << "%οδος%" << true;
        QTest::newRow("cyrillic") << "Москва"
                                  << "%МОСКВА%" << true;
        // The capital ẞ folds to ß, one character to one, and not to "ss". In UTF-8 that is three
        // bytes against two, so the matching part of the text may be longer than the pattern.
        QTest::newRow("german sharp s capital") << "STRAẞE"
                                                << "%straße%" << true;
        // The Kelvin sign takes three bytes in UTF-8 and k takes one, so equal letters cannot be
        // found by comparing byte lengths.
        QTest::newRow("kelvin sign folds to k") << QString::fromUtf8("\u212A") << "k" << true;
        QTest::newRow("k finds kelvin sign inside") << QString::fromUtf8("5 \u212Aelvin") << "%kel%" << true;
        QTest::newRow("long s") << QString::fromUtf8("\u017Fyn") << "%SYN%" << true;
        // ś (C5 9B) and long s (C5 BF) begin with the same byte, but only the second folds to s. A
        // search for the first letter has to pass over ś and still stop at the long s.
        QTest::newRow("long s among polish letters") << QString::fromUtf8("ściana \u017Fyn") << "%SYN%" << true;
        QTest::newRow("ś is not s") << "ściana"
                                    << "%s%" << false;
        // The first ź is followed by ż, so the attempt there fails and the search must go on to
        // the second ź. The letters ś, ź and ż all share the lead byte C5.
        QTest::newRow("polish first letter after look-alikes") << "ąęśćźżźródło"
                                                               << "%ŹRÓDŁO" << true;
        // Capital and small Deseret letters, each four bytes in UTF-8 and a surrogate pair in a
        // QString, must fold as whole characters.
        QTest::newRow("outside the BMP") << QString::fromUtf8("\U00010400") << QString::fromUtf8("\U00010428") << true;
        QTest::newRow("underscore is one polish letter") << "łódź"
                                                         << "_ód_" << true;
        // The emoji is two units in the QString and four bytes in UTF-8, yet a single _ must take
        // all of it.
        QTest::newRow("underscore is one character outside the BMP")
            << QString::fromUtf8("a\U0001F600b") << "a_b" << true;
        QTest::newRow("two underscores are two characters") << "ab"
                                                            << "a__b" << false;
        QTest::newRow("percent between letters") << "ala i ola"
                                                 << "%a%o%" << true;
        QTest::newRow("percent needs order") << "o a"
                                             << "a%o" << false;
        QTest::newRow("anchored start") << "kot ala"
                                        << "ala%" << false;
        QTest::newRow("anchored end") << "ala kot"
                                      << "%ala" << false;
        QTest::newRow("anchored end matches") << "kot ALA"
                                              << "%ala" << true;
        // The middle piece has to take the leftmost "bc", at index 1, which leaves a c for the
        // end. Taking the last "bc", at index 4, would leave nothing for it.
        QTest::newRow("suffix after middle piece") << "abcabc"
                                                   << "a%bc%c" << true;
        // "ab" uses up the first two characters and only c remains, so the b must not be counted
        // again for the suffix "bc".
        QTest::newRow("suffix overlaps middle") << "abc"
                                                << "%ab%bc" << false;
        QTest::newRow("no percent is whole text") << "Łódź"
                                                  << "łÓDŹ" << true;
        QTest::newRow("no percent longer text") << "łódźx"
                                                << "łódź" << false;
        QTest::newRow("empty pattern") << ""
                                       << "" << true;
        QTest::newRow("empty pattern over text") << "a"
                                                 << "" << false;
        QTest::newRow("percent over empty") << ""
                                            << "%" << true;
        // The attempt at index 0 fails on its third letter, and the match starts at index 1. After
        // a failure the search moves on by one character, not past the letters already compared.
        QTest::newRow("repeated first letter") << "aaab"
                                               << "%aab%" << true;
        QTest::newRow("quote and bracket literal") << "it's [x]"
                                                   << "%'s [X%" << true;
        // LIKE has no escape character unless the query names one, so a backslash is matched like
        // any other character.
        QTest::newRow("backslash literal") << "a\\b"
                                           << "%\\B%" << true;
        QTest::newRow("line breaks") << "a\r\nB"
                                     << "%a\r\nb%" << true;
    }
    void matches()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, expected);
        QCOMPARE(like(text, pattern).toInt(), expected ? 1 : 0);
    }

    void escapeForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("escape");
        QTest::addColumn<bool>("expected");

        QTest::newRow("escaped percent is literal") << "50% off"
                                                    << "%0!% O%"
                                                    << "!" << true;
        QTest::newRow("escaped percent needs the sign") << "500 off"
                                                        << "%0!%%"
                                                        << "!" << false;
        QTest::newRow("escaped underscore") << "a_b"
                                            << "A!_B"
                                            << "!" << true;
        QTest::newRow("escaped underscore is not any") << "axb"
                                                       << "a!_b"
                                                       << "!" << false;
        // An escaped ordinary letter stands for itself but still folds, so "!ł" matches Ł.
        QTest::newRow("escaped letter folds") << "Ł"
                                              << "!ł"
                                              << "!" << true;
        // The escape may be a letter of two bytes: "aż%" means an a and then a literal percent.
        QTest::newRow("polish escape character") << "a%"
                                                 << "aż%"
                                                 << "ż" << true;
        // The escape is looked at before the wildcards, so the first % escapes the second and the
        // pattern means the text "a%". In the next case the literal percent meets b and fails.
        QTest::newRow("percent as escape is literal") << "a%"
                                                      << "a%%"
                                                      << "%" << true;
        QTest::newRow("percent as escape is not a wildcard") << "abc"
                                                             << "a%%"
                                                             << "%" << false;
        // An escape with nothing after it makes the pattern match nothing, not even the same text.
        QTest::newRow("trailing escape never matches") << "a!"
                                                       << "a!"
                                                       << "!" << false;
    }
    void escapeForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, escape);
        QFETCH(bool, expected);
        const QVariant v = db->scalar(QStringLiteral("select ? like ? escape ?"), {text, pattern, escape});
        QCOMPARE(v.toInt(), expected ? 1 : 0);
    }

    void escapeMustBeOneCharacter_data()
    {
        QTest::addColumn<QString>("escape");
        QTest::newRow("empty") << "";
        QTest::newRow("two") << "!!";
        // The length is counted in characters: ż alone is two bytes and is accepted in escapeForm,
        // while żź is two characters and is refused.
        QTest::newRow("two polish") << "żź";
    }
    // The escape is bound, so its length can only be judged when the statement runs, and the error
    // arrives as a DbError from scalar. QFAIL leaves the test if nothing was thrown.
    void escapeMustBeOneCharacter()
    {
        QFETCH(QString, escape);
        try {
            db->scalar(QStringLiteral("select 'a' like 'a' escape ?"), {escape});
            QFAIL("no error");
        } catch (const platform::DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("ESCAPE expression must be a single character")),
                     qPrintable(e.message()));
        }
    }

    // A null text, pattern or escape gives null rather than 0, which in a where clause still drops
    // the row. A number is matched through its text, so 12345 contains 234.
    void nullGivesNull()
    {
        QVERIFY(like(QVariant(), QStringLiteral("%")).isNull());
        QVERIFY(like(QStringLiteral("a"), QVariant()).isNull());
        QVERIFY(db->scalar(QStringLiteral("select 'a' like 'a' escape null")).isNull());
        QCOMPARE(db->scalar(QStringLiteral("select 12345 like '%234%'")).toInt(), 1);
    }

    // Malformed UTF-8 and embedded NUL reach the function from blobs cast to
    // text; each bad byte is one character and nothing is read past the end.
    void malformedBytes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("expected");
        QTest::newRow("lone continuation byte") << "select cast(x'80' as text) like '_'" << 1;
        // FF is one character for the % to take; 41 is A, which folds to the a of the pattern.
        QTest::newRow("bad byte then ascii") << "select cast(x'ff41' as text) like '%a'" << 1;
        // C5 opens a two-byte character, but the text ends there, so it counts as one character
        // for the _.
        QTest::newRow("truncated sequence at end") << "select cast(x'41c5' as text) like 'a_'" << 1;
        // E2 84 are the first two bytes of a three-byte character. Without the third, each counts
        // by itself, hence two underscores.
        QTest::newRow("truncated three bytes") << "select cast(x'e284' as text) like '__'" << 1;
        // C0 AF would be a slash written in two bytes, which UTF-8 forbids. It is read as two bad
        // bytes, so a single _ is too short.
        QTest::newRow("overlong encoding is two characters") << "select cast(x'c0af' as text) like '_'" << 0;
        // ED A0 80 would encode the surrogate U+D800, which is no character in UTF-8, so it counts
        // as three.
        QTest::newRow("surrogate bytes") << "select cast(x'eda080' as text) like '___'" << 1;
        // The text is a, NUL, b: its length comes from its byte count, and the NUL is one
        // character for the _.
        QTest::newRow("embedded nul") << "select cast(x'610062' as text) like 'a_b'" << 1;
        // The pattern is %, NUL, %, b. The NUL in it is a character to be found in the text, not
        // the end of the pattern.
        QTest::newRow("embedded nul in pattern")
            << "select cast(x'610062' as text) like cast(x'25002562' as text)" << 1;
    }
    void malformedBytes()
    {
        QFETCH(QString, sql);
        QFETCH(int, expected);
        QCOMPARE(db->scalar(sql).toInt(), expected);
    }

    // On ASCII the result is exactly that of SQLite's own LIKE, which folds
    // ASCII letters the same way.
    void agreesWithBuiltInOnAscii()
    {
        // A file opened without the notes schema step keeps SQLite's own LIKE, which serves here
        // as the measure.
        auto plain = Database::open(dir.filePath(QStringLiteral("plain.db")));
        // A fixed seed gives the same pairs on every run, so a failure can be repeated.
        QRandomGenerator random(20240601);
        // So few letters make matches frequent, and the dot is there to act as the escape in the
        // second form.
        const char alphabet[] = "aAbBkKsS%_ .";
        auto make = [&](int maxLength) {
            QString s;
            const int n = random.bounded(maxLength + 1);
            // sizeof counts the closing NUL, and bounded leaves out its upper limit: 13 - 1 gives
            // the indexes 0 to 11, the twelve characters without the NUL.
            for (int i = 0; i < n; ++i)
                s += QLatin1Char(alphabet[random.bounded(int(sizeof alphabet) - 1)]);
            return s;
        };
        for (int i = 0; i < 4000; ++i) {
            const QString text = make(12);
            const QString pattern = make(6);
            // Column 0 is the plain form and column 1 the one with an escape; c in the failure
            // message tells which of them differed.
            const QString sql = QStringLiteral("select ? like ?, ? like ? escape '.'");
            const QVariantList args{text, pattern, text, pattern};
            auto ours = db->prepare(sql);
            auto theirs = plain->prepare(sql);
            Database::bind(ours.get(), args);
            Database::bind(theirs.get(), args);
            QCOMPARE(sqlite3_step(ours.get()), SQLITE_ROW);
            QCOMPARE(sqlite3_step(theirs.get()), SQLITE_ROW);
            for (int c = 0; c < 2; ++c)
                QVERIFY2(sqlite3_column_int(ours.get(), c) == sqlite3_column_int(theirs.get(), c),
                         qPrintable(QStringLiteral("'%1' like '%2' (form %3)").arg(text, pattern).arg(c)));
        }
    }

    // Against a plain recursive matcher over folded characters, on texts
    // full of letters that fold across byte lengths.
    void agreesWithReferenceOnUnicode()
    {
        QRandomGenerator random(99);
        // The two wildcards must stay last, because make cuts them off by position: texts draw
        // from the first 18 entries, patterns from all 20.
        const QStringList alphabet{"a", "A", "b",      "e",      "x", "ł", "Ł",          "ś",          "s", "S",
                                   "k", "K", "\u212A", "\u017F", "ó", "Ó", "\U00010400", "\U00010428", "%", "_"};
        auto make = [&](int maxLength, bool wildcards) {
            QString s;
            const int n = random.bounded(maxLength + 1);
            for (int i = 0; i < n; ++i)
                s += alphabet.at(random.bounded(int(alphabet.size()) - (wildcards ? 0 : 2)));
            return s;
        };
        // Works on whole code points, so a character outside the BMP is one element and _ in the
        // reference takes all of it.
        auto folded = [](const QString &s) {
            QList<char32_t> out;
            for (char32_t c : s.toUcs4())
                out << QChar::toCaseFolded(c);
            return out;
        };
        // Tells whether the text from i on matches the pattern from j on. A std::function is used
        // because the lambda calls itself by name. It may try many paths, which the short inputs,
        // at most 10 and 6 entries, keep cheap.
        std::function<bool(const QList<char32_t> &, qsizetype, const QList<char32_t> &, qsizetype)> reference =
            [&](const QList<char32_t> &t, qsizetype i, const QList<char32_t> &p, qsizetype j) -> bool {
            if (j == p.size())
                return i == t.size();
            // A % first stands for nothing (j moves on), then swallows one character and stays (i
            // moves on). This comes before the check for the end of the text, since a % may still
            // match there: "a" like "a%".
            if (p[j] == U'%')
                return reference(t, i, p, j + 1) || (i < t.size() && reference(t, i + 1, p, j));
            if (i == t.size())
                return false;
            return (p[j] == U'_' || p[j] == t[i]) && reference(t, i + 1, p, j + 1);
        };
        for (int i = 0; i < 4000; ++i) {
            const QString text = make(10, false);
            const QString pattern = make(6, true);
            const bool expected = reference(folded(text), 0, folded(pattern), 0);
            QVERIFY2(like(text, pattern).toInt() == (expected ? 1 : 0),
                     qPrintable(QStringLiteral("'%1' like '%2'").arg(text, pattern)));
        }
    }

    // The pattern of a bound parameter is compiled once per statement; a new
    // value for the parameter must not reuse the old one.
    void rebindingChangesThePattern()
    {
        db->exec(QStringLiteral("create temporary table t (s text)"));
        db->exec(QStringLiteral("insert into t values ('Łódź'), ('Kraków'), ('łąka')"));
        auto stmt = db->prepare(QStringLiteral("select count(*) from t where s like ?"));
        // ł% finds Łódź and łąka, %KRA% finds Kraków. A pattern kept from the round before would
        // give that round's count, and no two neighbouring counts are equal.
        const QList<QPair<QString, int>> cases{{QStringLiteral("ł%"), 2},
                                               {QStringLiteral("%KRA%"), 1},
                                               {QStringLiteral("%"), 3},
                                               {QStringLiteral("x"), 0}};
        for (const auto &[pattern, count] : cases) {
            // The statement stopped on its row in the round before, and SQLite refuses to bind to
            // a statement that has been stepped and not reset.
            sqlite3_reset(stmt.get());
            Database::bind(stmt.get(), {pattern});
            QCOMPARE(sqlite3_step(stmt.get()), SQLITE_ROW);
            QCOMPARE(sqlite3_column_int(stmt.get(), 0), count);
        }
        // The select still stands on its last row and would keep the table locked, so it has to be
        // finalized before the drop.
        stmt.reset();
        db->exec(QStringLiteral("drop table t"));
    }
};

QTEST_GUILESS_MAIN(TestUnicodeLike)
#include "tst_unicodelike.moc"
