// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/LinkDetector.h"

#include <QRandomGenerator>
#include <QTest>

using notes::findLinks;
using notes::linkTarget;

// Checks how addresses are found in running text and turned into a QUrl to open. Most cases are
// table rows: findLinks gives position and length pairs, a helper cuts those pieces back out of
// the text, and the result is compared with a list in order of appearance. One test compares the
// raw positions, since the cut-out text alone would not show how they are counted. A last test
// builds texts at random from awkward pieces and checks rules that hold for every span instead of
// exact results.
class TestLinkDetector final : public QObject {
    Q_OBJECT

    static QStringList addresses(const QString &text)
    {
        QStringList out;
        // The spans count in QString units, so mid on the same text gives back the address as
        // typed, without any normalising.
        for (const notes::LinkSpan &s : findLinks(text))
            out << text.mid(s.start, s.length);
        return out;
    }

private slots:
    void finds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("plain text") << "zwykły tekst bez adresu" << QStringList{};
        QTest::newRow("http in a sentence")
            << "zobacz http://example.com/a?b=1&c=2#d teraz" << QStringList{"http://example.com/a?b=1&c=2#d"};
        QTest::newRow("each kind")
            << "https://a.pl ftp://b.pl file:///home/x/y.txt mailto:jan@c.pl news:pl.comp www.d.pl"
            << QStringList{"https://a.pl",    "ftp://b.pl",   "file:///home/x/y.txt",
                           "mailto:jan@c.pl", "news:pl.comp", "www.d.pl"};
        // Prefixes match in either case, and the address keeps the capitals it was written with.
        QTest::newRow("upper case prefix") << "HTTP://X.PL i WWW.Y.PL" << QStringList{"HTTP://X.PL", "WWW.Y.PL"};
        QTest::newRow("sentence end") << "Strona: www.x.pl." << QStringList{"www.x.pl"};
        QTest::newRow("comma and colon") << "http://a.pl, http://b.pl: http://c.pl;"
                                         << QStringList{"http://a.pl", "http://b.pl", "http://c.pl"};
        // A question mark at the end belongs to the sentence, while the one before b=1 in the row
        // "http in a sentence" has a query after it and stays.
        QTest::newRow("question and exclamation")
            << "Znasz http://a.pl/x? Tak, http://b.pl!" << QStringList{"http://a.pl/x", "http://b.pl"};
        QTest::newRow("inner dots and commas stay")
            << "http://a.pl/x.y,z/v.html." << QStringList{"http://a.pl/x.y,z/v.html"};
        QTest::newRow("in parentheses") << "(zob. http://a.pl/x)" << QStringList{"http://a.pl/x"};
        QTest::newRow("balanced parenthesis stays")
            << "http://en.wikipedia.org/wiki/Foo_(bar)" << QStringList{"http://en.wikipedia.org/wiki/Foo_(bar)"};
        QTest::newRow("balanced inside parentheses")
            << "(http://w.org/Foo_(bar))." << QStringList{"http://w.org/Foo_(bar)"};
        QTest::newRow("parenthesis then full stop") << "(www.a.pl)." << QStringList{"www.a.pl"};
        QTest::newRow("quotation marks") << "„http://a.pl” i \"http://b.pl\" i «www.c.pl»"
                                         << QStringList{"http://a.pl", "http://b.pl", "www.c.pl"};
        QTest::newRow("angle brackets") << "<http://a.pl/x>" << QStringList{"http://a.pl/x"};
        QTest::newRow("line break ends it") << "http://a.pl\r\nnastępna" << QStringList{"http://a.pl"};
        QTest::newRow("tab ends it") << "http://a.pl\tb" << QStringList{"http://a.pl"};
        QTest::newRow("no-break space ends it") << "http://a.pl\u00A0b" << QStringList{"http://a.pl"};
        // U+202E makes what follows display from right to left, so gpj.exe would be shown as
        // exe.jpg. The address stops in front of it and keeps its slash.
        QTest::newRow("bidi override ends it") << "http://a.pl/\u202Egpj.exe" << QStringList{"http://a.pl/"};
        QTest::newRow("percent blanks") << "file:///C:/Moje%20pliki/a%20b.txt"
                                        << QStringList{"file:///C:/Moje%20pliki/a%20b.txt"};
        QTest::newRow("polish letters in path") << "http://łódź.pl/źródło" << QStringList{"http://łódź.pl/źródło"};
        // A prefix counts at the start of a word only: a letter or a dot in front of it rules it
        // out, as does the slash in the next row.
        QTest::newRow("prefix inside a word") << "xhttp://a.pl awww.b.pl x.www.c.pl" << QStringList{};
        QTest::newRow("www inside a path") << "/home/www.a" << QStringList{};
        QTest::newRow("www needs a name") << "www. www.. www.-a" << QStringList{};
        QTest::newRow("scheme alone") << "http:// http://. mailto: file:" << QStringList{};
        QTest::newRow("http needs two slashes") << "http:a.pl" << QStringList{};
        QTest::newRow("unknown scheme") << "gopher://a.pl javascript:alert(1)" << QStringList{};
        QTest::newRow("look-alike letters are not a prefix") << QString::fromUtf8("http\u017F://a.pl") << QStringList{};
        QTest::newRow("www after http is one link") << "http://www.a.pl" << QStringList{"http://www.a.pl"};
        QTest::newRow("two joined by nothing") << "http://a.pl,http://b.pl" << QStringList{"http://a.pl,http://b.pl"};
        QTest::newRow("after an emoji") << QString::fromUtf8("\U0001F600http://a.pl") << QStringList{"http://a.pl"};
        QTest::newRow("ends at an emoji") << QString::fromUtf8("http://a.pl\U0001F600") << QStringList{"http://a.pl"};
    }
    void finds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(addresses(text), expected);
    }

    void spansArePositions()
    {
        const QString text = QStringLiteral("ą http://a.pl ę www.b.pl");
        const QList<notes::LinkSpan> spans = findLinks(text);
        QCOMPARE(spans, (QList<notes::LinkSpan>{{2, 11}, {16, 8}}));
    }

    void target_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("http as written") << "http://example.com/a?b=1"
                                         << "http://example.com/a?b=1";
        QTest::newRow("www opens as http") << "www.example.com/x"
                                           << "http://www.example.com/x";
        QTest::newRow("upper case www, host in small letters") << "WWW.EXAMPLE.COM"
                                                               << "http://www.example.com";
        QTest::newRow("file with blanks encoded") << "file:///tmp/a%20b.txt"
                                                  << "file:///tmp/a%20b.txt";
        QTest::newRow("mailto") << "mailto:jan@example.com"
                                << "mailto:jan@example.com";
        QTest::newRow("not an address") << "javascript:alert(1)"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("longest that opens")
            << "http://a.pl/" + QString(1024 - 12, u'x') << "http://a.pl/" + QString(1024 - 12, u'x');
        QTest::newRow("one too long") << "http://a.pl/" + QString(1025 - 12, u'x') << "";
    }
    void target()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        const QUrl url = linkTarget(address);
        // Compared in encoded form, so that %20 is seen as %20 and not as a blank.
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
        QCOMPARE(url.isEmpty(), expected.isEmpty());
    }

    // Whatever the input, the spans lie inside the text, in order, apart,
    // start at a known prefix and never end in sentence punctuation.
    void anyInputGivesSaneSpans()
    {
        // The fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
        QRandomGenerator random(7);
        const QStringList pieces{"http://",
                                 "https://",
                                 "www.",
                                 "file:",
                                 "mailto:",
                                 "a",
                                 "ł",
                                 ".",
                                 ",",
                                 ")",
                                 "(",
                                 " ",
                                 "\n",
                                 "\"",
                                 "\u201D",
                                 "\u202E",
                                 "\U0001F600",
                                 QString(QChar(0xD800)),
                                 QString(QChar(0))};
        for (int round = 0; round < 3000; ++round) {
            QString text;
            // From 0 to 29 pieces, so the empty text is among the inputs.
            const int n = random.bounded(30);
            for (int i = 0; i < n; ++i)
                text += pieces.at(random.bounded(int(pieces.size())));
            qsizetype previousEnd = 0;
            for (const notes::LinkSpan &s : findLinks(text)) {
                // Equality is allowed: two spans may touch but not overlap.
                QVERIFY(s.start >= previousEnd);
                // This must come before a.back() below, which needs a text that is not empty.
                QVERIFY(s.length > 0 && s.start + s.length <= text.size());
                const QString a = text.mid(s.start, s.length);
                QVERIFY2(!QStringLiteral(".,;:!?").contains(a.back()), qPrintable(a));
                // "http" covers https as well, and comparing with case is enough because the
                // pieces hold the prefixes in small letters only.
                QVERIFY(a.startsWith(QLatin1String("http")) || a.startsWith(QLatin1String("www."))
                        || a.startsWith(QLatin1String("file:")) || a.startsWith(QLatin1String("mailto:")));
                previousEnd = s.start + s.length;
            }
        }
        // A long run of closing parentheses is trimmed in one pass.
        const QString deep = QStringLiteral("http://a.pl/") + QString(200000, u')');
        QCOMPARE(addresses(deep), QStringList{"http://a.pl/"});
    }
};

QTEST_GUILESS_MAIN(TestLinkDetector)
#include "tst_linkdetector.moc"
