// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

using namespace outlinetest;
using testsupport::control;

namespace {

// Reads the note through SQLite's hex(), so the stored bytes are compared without being decoded
// into a QString, where bytes that are not UTF-8 would be replaced and a change could go unseen.
// An empty string means that row 4 was not found.
QString storedHex(const Program &p)
{
    const QStringList r = rows(p.db(), QStringLiteral("select hex(tekst) from lista3 where identyfikator = 4"));
    return r.isEmpty() ? QString() : r.first();
}

} // namespace

// A note shown and saved without a change is stored as it was, byte for
// byte, whichever line breaks it came with.
class tst_unchangedsave final : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> startWith(const QString &sqlText)
    {
        // sqlText goes into the statement as an expression and not as a quoted value, so a text
        // literal must bring its own quotes, and SQLite itself evaluates char() and cast(). Row 4
        // is the one storedHex() reads.
        return start(QStringLiteral("outline-small.sql"),
                     QStringLiteral("update lista3 set tekst = %1 where identyfikator = 4;").arg(sqlText));
    }

private slots:
    void notes_data()
    {
        QTest::addColumn<QString>("sqlText"); // an SQL expression for the stored note

        QTest::newRow("lone CR") << "'pierwsza' || char(13) || 'druga'";
        QTest::newRow("lone LF") << "'pierwsza' || char(10) || 'druga' || char(10)";
        QTest::newRow("CR CR LF") << "'pierwsza' || char(13, 13, 10) || 'druga'";
        QTest::newRow("line separator") << "'pierwsza' || char(8232) || 'druga'";
        QTest::newRow("every kind") << "char(10) || 'zażółć' || char(13, 10, 13) || 'gęślą' || char(10, 13, 8232, 8233)"
                                       " || 'jaźń' || char(13, 13, 10)";
        // Shown with U+FFFD; saved back they would become it.
        QTest::newRow("not UTF-8") << "cast(x'7761bf6e61206e6f7461746b61' as text)";
        QTest::newRow("cut in a letter") << "cast(x'7a61c5bcc3b3c582c4' as text)";
        // Without the cast the value is stored as a blob. hex() gives the same digits for a text
        // and a blob of equal bytes, so the comparison is about the bytes and not the storage
        // class.
        QTest::newRow("blob") << "x'7761bf6e610d0a6e6f7461746b61'";
    }
    void notes()
    {
        QFETCH(QString, sqlText);
        auto p = startWith(sqlText);
        QVERIFY(p->w);
        // Taken once the program is running and before the note is shown, so that the two readings
        // enclose showing and saving.
        const QString before = storedHex(*p);
        click(control<QListWidget>(p->w.get(), QStringLiteral("List"), 3), 1);
        click(control<QPushButton>(p->w.get(), QStringLiteral("zapisztekst"), 0));
        // The save must also raise no message box.
        QCOMPARE(p->boxes.texts, QStringList{});
        QCOMPARE(storedHex(*p), before);
    }

    // The marks of a search are no change either.
    void afterASearch()
    {
        auto p = startWith(QStringLiteral("'szukane' || char(10) || 'słowo' || char(13) || 'szukane'"));
        QVERIFY(p->w);
        const QString before = storedHex(*p);
        type(control<QLineEdit>(p->w.get(), QStringLiteral("Text1")), QStringLiteral("szukane"));
        click(control<QPushButton>(p->w.get(), QStringLiteral("SzukajTekst")));
        auto *view = control<platform::RichTextView>(p->w.get(), QStringLiteral("teksty"));
        // The view shows both the stored LF and the stored CR as CR LF. The original breaks can
        // therefore not be worked out from the shown text alone, and a save that wrote this text
        // would fail the comparison below.
        QCOMPARE(view->text(), QStringLiteral("szukane\r\nsłowo\r\nszukane"));
        click(control<QPushButton>(p->w.get(), QStringLiteral("zapisztekst"), 0));
        QCOMPARE(storedHex(*p), before);
    }

    // Typing at the end keeps the line breaks before it; a new one is CR LF.
    void typedAtTheEnd()
    {
        auto p = startWith(QStringLiteral("'a' || char(10) || 'b' || char(13) || 'c'"));
        QVERIFY(p->w);
        click(control<QListWidget>(p->w.get(), QStringLiteral("List"), 3), 1);
        auto *view = control<platform::RichTextView>(p->w.get(), QStringLiteral("teksty"));
        view->setFocus();
        // Return and the typed word must land behind the existing breaks, so the cursor goes to
        // the end of the text first.
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Return);
        typeText(view, QStringLiteral("dalej"));
        click(control<QPushButton>(p->w.get(), QStringLiteral("zapisztekst"), 0));
        // The LF after a and the CR after b stay as they were; the Return before "dalej" is stored
        // as CR LF.
        QCOMPARE(rows(p->db(), QStringLiteral("select tekst from lista3 where identyfikator = 4")),
                 QStringList{QStringLiteral("a\nb\rc\r\ndalej")});
    }
};

QTEST_MAIN(tst_unchangedsave)
#include "tst_unchangedsave.moc"
