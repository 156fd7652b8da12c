// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/platform/Clock.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

using namespace outlinetest;

namespace {

// Puts bytes on the clipboard as plain text, the way another program offers them.
void offer(const QByteArray &bytes)
{
    auto *mime = new QMimeData;
    // Raw bytes are set instead of a QString, so invalid UTF-8 and NUL bytes arrive undecoded. The
    // clipboard takes ownership of the object in setMimeData, so it is not deleted here.
    mime->setData(QStringLiteral("text/plain"), bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

// A template because the line edits and the note box offer the same calls without sharing a base
// class that has them all.
template <typename Box>
void pasteInto(Box *box, const QByteArray &bytes)
{
    offer(bytes);
    box->setFocus();
    // With everything selected the paste replaces the old content, so nothing of it mixes with the
    // pasted bytes.
    box->selectAll();
    box->paste();
}

QString nameOf(const QString &db, int key)
{
    const QStringList r = rows(db, QStringLiteral("select nazwa3 from lista3 where identyfikator = %1").arg(key));
    // The marker keeps a row that has vanished apart from one whose name is empty.
    return r.isEmpty() ? QStringLiteral("(no row)") : r.first();
}

QString noteOf(const QString &db, int key)
{
    const QStringList r = rows(db, QStringLiteral("select tekst from lista3 where identyfikator = %1").arg(key));
    return r.isEmpty() ? QStringLiteral("(no row)") : r.first();
}

} // namespace

// Whatever is pasted into a name or a note is stored as the box shows it,
// comes back the same after a restart, and touches no other row.
class TestHostileInput final : public QObject {
    Q_OBJECT

private slots:
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }

    void pastedNamesAndNotesAreStoredAsShown_data()
    {
        QTest::addColumn<QByteArray>("pasted");
        QTest::newRow("SQL") << QByteArray("Zakupy'); drop table lista3; --");
        QTest::newRow("quotes") << QByteArray("\"cytat\" i 'apostrof' oraz `tyk`");
        // The length is given because the constructor would otherwise stop at the NUL: 5 letters,
        // the NUL and 2 letters make 8 bytes.
        QTest::newRow("NUL inside") << QByteArray("przed\0po", 8);
        // Several kinds of broken UTF-8: bytes that can never occur, a lead byte followed by "(",
        // an encoded surrogate and a four-byte character cut after three.
        QTest::newRow("invalid UTF-8") << QByteArray("z\xff\xfe\xc3(\xed\xa0\x80ka \xf0\x9f\x98");
        // The literals are split because a hex escape takes in every hex digit after it, and "abc"
        // and "def" would become part of the number.
        QTest::newRow("right-to-left marks") << QByteArray("\xe2\x80\xae"
                                                           "abc\xe2\x80\x8f"
                                                           "def\xe2\x80\xac");
        QTest::newRow("controls") << QByteArray("a\tb\x01\x1b[31mc\x7f");
        QTest::newRow("astral") << QByteArray("\xf0\x9f\x98\x80 \xf0\x9d\x95\xab");
        // 1,048,576 letters and then a two-byte character, so text cut off near the end would lose
        // something visible.
        QTest::newRow("1 MB") << QByteArray(1 << 20, 'w') + "\xc5\x82";
    }
    void pastedNamesAndNotesAreStoredAsShown()
    {
        QFETCH(QByteArray, pasted);
        auto p = start(QStringLiteral("outline-small.sql"));
        QVERIFY(p->w);
        MainWindow w = p->ui();
        click(w.List(3), 1); // "Zakupy", key 4
        // Rows start with the level and the key, so dropping "3|4|" leaves everything that this
        // test must not change.
        QStringList others = outline(p->db());
        others.removeIf([](const QString &row) { return row.startsWith(QLatin1String("3|4|")); });

        pasteInto(w.Text(3), pasted);
        click(w.zmien(3));
        pasteInto(w.teksty(), pasted);
        click(w.zapisztekst(0));
        QCOMPARE(p->boxes.texts, QStringList());

        const QString shownName = w.List(3)->item(1)->text();
        const QString shownNote = w.teksty()->text();
        // Without these two checks a paste that did nothing would pass, since the old name also
        // matches the file.
        QVERIFY(shownName != QLatin1String("Zakupy"));
        QVERIFY(!shownNote.isEmpty());
        // The file is compared with what the box shows and not with the pasted bytes, because a
        // box may change what it cannot hold.
        QCOMPARE(nameOf(p->db(), 4), shownName);
        QCOMPARE(noteOf(p->db(), 4), shownNote);
        QStringList after = outline(p->db());
        after.removeIf([](const QString &row) { return row.startsWith(QLatin1String("3|4|")); });
        QCOMPARE(after, others);
        QCOMPARE(rows(p->db(), QStringLiteral("pragma integrity_check")), QStringList{QStringLiteral("ok")});

        // A new start shows the same.
        p->w.reset();
        // The first window is gone before the second starts, so what is shown next has to come
        // from the file. w is fetched again because it referred to the old window.
        p->w = testsupport::startProgram();
        QVERIFY(p->w);
        w = p->ui();
        // Without a selected row in the first list the third may be empty, so one is chosen before
        // row 1 is clicked.
        if (w.List(1)->currentRow() < 0)
            click(w.List(1), 0);
        click(w.List(3), 1);
        QCOMPARE(w.List(3)->item(1)->text(), shownName);
        QCOMPARE(w.teksty()->text(), shownNote);
    }

    // Search terms that would change the query if pasted into its text: the
    // search finds what the term says literally, or nothing, and writes nothing.
    void hostileSearchTerms_data()
    {
        QTest::addColumn<QByteArray>("term");
        QTest::addColumn<bool>("names");                 // the name search, else the text search
        QTest::addColumn<QString>("found");              // the description shown after the step
        const QString none = QStringLiteral("Przepisy"); // the one shown before
        // Pasted into the query text, the quote would end the literal and "or 1=1" would match
        // every row.
        QTest::newRow("quote closing the pattern") << QByteArray("x' or 1=1 --") << false << none;
        // Read as a pattern, this would match any lower-case letter; taken literally it matches no
        // name.
        QTest::newRow("bracket") << QByteArray("[a-z]") << true << none;
        // The stored note has "cytat" in lower case, so this also shows that the search ignores
        // case.
        QTest::newRow("double quotes") << QByteArray("\"CYTAT\"") << false << QStringLiteral("Cytaty");
        QTest::newRow("dashes") << QByteArray("a -- b") << false << QStringLiteral("Myślniki");
        QTest::newRow("semicolon") << QByteArray("; drop table lista3") << true << none;
        QTest::newRow("semicolon in a name") << QByteArray("Średnik;") << true << QStringLiteral("Średnik; koniec");
        // Six bytes with the NUL counted. A term cut at the NUL would be "mle", which occurs in
        // the note "mleko, chleb".
        QTest::newRow("NUL") << QByteArray("mle\0ko", 6) << false << none;
        QTest::newRow("lone surrogate") << QByteArray("\xed\xa0\x80") << true << none;
        QTest::newRow("right-to-left mark")
            << QByteArray("\xe2\x80\x8f\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d") << false << QStringLiteral("Kierunek");
        QTest::newRow("1 MB") << QByteArray(1 << 20, 'm') << false << none;
    }
    void hostileSearchTerms()
    {
        QFETCH(QByteArray, term);
        QFETCH(bool, names);
        QFETCH(QString, found);
        // Adds the notes and names that the successful rows look for. The argument spells the same
        // characters as the bytes of the right-to-left row.
        auto p = start(QStringLiteral("outline-small.sql"),
                       QStringLiteral("insert into lista3 values (50, 9, 'Cytaty', 'powiedział \"cytat\" wczoraj'),"
                                      " (51, 9, 'Myślniki', 'a -- b'), (52, 20, 'Średnik; koniec', ''),"
                                      " (53, 20, 'Kierunek', 'tekst %1');")
                           .arg(QString::fromUtf8("\u200f\u05e9\u05dc\u05d5\u05dd")));
        QVERIFY(p->w);
        MainWindow w = p->ui();
        // Searches that find nothing are recognised by this selection staying put, so it has to be
        // known beforehand.
        QCOMPARE(w.List(3)->currentItem()->text(), QStringLiteral("Przepisy"));
        const QStringList before = outline(p->db());

        QLineEdit *box = names ? w.Text2() : w.Text1();
        pasteInto(box, term);
        QTest::keyClick(box, Qt::Key_Return);

        QCOMPARE(p->boxes.texts, QStringList());
        // With no current item this compares an empty string, so a lost selection fails the test
        // instead of crashing it.
        QCOMPARE(w.List(3)->currentItem() ? w.List(3)->currentItem()->text() : QString(), found);
        QCOMPARE(outline(p->db()), before);
        QCOMPARE(rows(p->db(), QStringLiteral("pragma integrity_check")), QStringList{QStringLiteral("ok")});
    }
};

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
