// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "gui/platform/Twips.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <sqlite3.h>

using namespace testsupport;
using outlinetest::MainWindow;

namespace {

enum Kind { Names, Texts };

const QColor base = platform::winColor(0x5A0054);
const QColor mark = platform::winColor(0x8000);

// Statements the notes connection starts, as their SQL texts.
class Trace {
public:
    explicit Trace(sqlite3 *db) : m_db(db) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Trace::record, this); }
    ~Trace() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    int likeQueries() const
    {
        int n = 0;
        for (const QString &s : statements)
            n += s.contains(QLatin1String(" like "), Qt::CaseInsensitive);
        return n;
    }
    QStringList statements;

private:
    static int record(unsigned, void *self, void *stmt, void *)
    {
        static_cast<Trace *>(self)->statements << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(stmt)));
        return 0;
    }
    sqlite3 *m_db;
};

// The colour the character at position is drawn in: its own, or the box's.
QColor shownColour(platform::RichTextView *t, int position)
{
    QTextCursor c(t->document());
    c.setPosition(position + 1);
    const QTextCharFormat f = c.charFormat();
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : t->palette().color(QPalette::Text);
}

QList<int> greenPositions(platform::RichTextView *t)
{
    QList<int> out;
    for (int p = 0; p < t->length(); ++p)
        if (shownColour(t, p) == mark)
            out << p;
    return out;
}

QString dbText(const QString &dbPath, int id)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "select tekst from lista3 where identyfikator = ?", -1, &stmt, nullptr);
    sqlite3_bind_int(stmt, 1, id);
    QString out;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// Types like keyClicks, letters outside ASCII included.
void typeInto(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TestSearch final : public QObject {
    Q_OBJECT

    std::unique_ptr<DataFolder> data;
    std::unique_ptr<MessageBoxRecorder> boxes;
    std::unique_ptr<wexli> w;
    // The program's connection to the notes file.
    sqlite3 *connection = nullptr;

    MainWindow ui() const { return MainWindow(w.get()); }
    QString dbPath() const { return data->file(QStringLiteral("wexli.db")); }
    QLineEdit *box(Kind k) const { return k == Names ? ui().Text2() : ui().Text1(); }
    QPushButton *button(Kind k) const { return k == Names ? ui().SzukajOpis() : ui().SzukajTekst(); }
    // The key of the description shown chosen, as the database holds it.
    qint64 shownKey() const { return outlinetest::chosenKeys(w.get(), dbPath()).at(2); }

    // Where the outline stands: the three list positions and the key shown.
    QString shown() const
    {
        return QStringLiteral("%1/%2/%3 #%4")
            .arg(ui().List(1)->currentRow())
            .arg(ui().List(2)->currentRow())
            .arg(ui().List(3)->currentRow())
            .arg(shownKey());
    }

    void type(Kind k, const QString &term)
    {
        QTest::mouseClick(box(k), Qt::LeftButton);
        box(k)->selectAll();
        QTest::keyClick(box(k), Qt::Key_Delete);
        typeInto(box(k), term);
    }
    void press(Kind k) { QTest::mouseClick(button(k), Qt::LeftButton); }
    void enter(Kind k) { QTest::keyClick(box(k), Qt::Key_Return); }

private slots:
    void init()
    {
        data = std::make_unique<DataFolder>();
        execSql(data->file(QStringLiteral("wexli.db")),
                QString::fromUtf8(readFile(dataPath(QStringLiteral("search-outline.sql")))));
        boxes = std::make_unique<MessageBoxRecorder>();
        connection = outlinetest::connectionOpenedBy([this] { w = startProgram(); });
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanup()
    {
        if (boxes)
            QCOMPARE(boxes->texts, QStringList{});
        w.reset();
        connection = nullptr;
        boxes.reset();
        data.reset();
    }

    void pressesStepThroughAndWrap_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QStringList>("expected");
        const QStringList names{"0/0/1 #101", "0/1/1 #111", "1/0/1 #201", "0/0/1 #101"};
        QTest::newRow("names, button") << int(Names) << false << names;
        QTest::newRow("names, Enter") << int(Names) << true << names;
        QTest::newRow("texts, button") << int(Texts) << false
                                       << QStringList{"0/0/1 #101", "1/0/1 #201", "1/1/0 #210", "0/0/1 #101"};
    }
    void pressesStepThroughAndWrap()
    {
        QFETCH(int, kind);
        QFETCH(bool, byEnter);
        QFETCH(QStringList, expected);
        const Kind k = Kind(kind);
        type(k, QStringLiteral("KOT"));
        QStringList seen;
        QStringList texts;
        for (int i = 0; i < 4; ++i) {
            byEnter ? enter(k) : press(k);
            seen << shown();
            texts << ui().teksty()->text();
        }
        QCOMPARE(seen, expected);
        // The found description is shown as if picked by hand.
        QCOMPARE(texts.at(0), QStringLiteral("Kot je z miski."));
        QCOMPARE(ui().Text(3)->text(), QStringLiteral("kot w kuchni"));
        QCOMPARE(ui().List(2)->count(), 2);
        QCOMPARE(ui().List(2)->item(0)->text(), QStringLiteral("Kuchnia"));
        QCOMPARE(ui().List(3)->item(1)->text(), QStringLiteral("kot w kuchni"));
    }

    void clickIntoTheBoxRestarts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("names") << int(Names);
        QTest::newRow("texts") << int(Texts);
    }
    void clickIntoTheBoxRestarts()
    {
        QFETCH(int, kind);
        const Kind k = Kind(kind);
        type(k, QStringLiteral("kot"));
        press(k);
        press(k);
        const QString second = shown();
        QTest::mouseClick(box(k), Qt::LeftButton);
        press(k);
        QCOMPARE(shown(), QStringLiteral("0/0/1 #101"));
        QVERIFY(second != shown());
    }

    // A refused term empties the box and queries nothing; the search keeps
    // its place, and the marks of the last match stay.
    void refusedTerms_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("term");
        QTest::newRow("apostrophe") << int(Names) << "it's";
        QTest::newRow("square bracket") << int(Names) << "[kot";
        QTest::newRow("blanks only") << int(Names) << "    ";
        QTest::newRow("empty") << int(Names) << "";
        QTest::newRow("apostrophe, texts") << int(Texts) << "kot'";
        QTest::newRow("square bracket, texts") << int(Texts) << "a[b";
    }
    void refusedTerms()
    {
        QFETCH(int, kind);
        QFETCH(QString, term);
        const Kind k = Kind(kind);
        type(k, QStringLiteral("kot"));
        enter(k);
        const QString first = shown();
        const QList<int> marks = greenPositions(ui().teksty());

        Trace trace(connection);
        type(k, term);
        enter(k);
        QCOMPARE(box(k)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), box(k));
        QCOMPARE(trace.statements, QStringList{});
        QCOMPARE(shown(), first);
        QCOMPARE(greenPositions(ui().teksty()), marks);

        QTest::keyClicks(box(k), QStringLiteral("kot"));
        enter(k);
        QCOMPARE(shown(), k == Names ? QStringLiteral("0/1/1 #111") : QStringLiteral("1/0/1 #201"));
    }

    // Letter case is ignored in finding and in marking, Polish letters
    // included; a mark search restarts one character past the previous
    // occurrence; wildcards find but mark only literal occurrences.
    void findsAndMarks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("marked");

        QTest::newRow("upper-case polish term") << int(Texts) << "ŁÓDŹ" << 300 << QList<int>{20, 26, 33};
        QTest::newRow("upper-case term over upper-case text") << int(Texts) << "KSIĄŻKI" << 301 << QList<int>{0};
        QTest::newRow("lower-case term over mixed text") << int(Texts) << "róże" << 110 << QList<int>{9, 22};
        QTest::newRow("adjacent occurrence stays unmarked") << int(Texts) << "ab" << 200 << QList<int>{0, 5, 8};
        QTest::newRow("percent finds, marks nothing") << int(Texts) << "kot%mysz" << 201 << QList<int>{};
        QTest::newRow("underscore finds, marks nothing") << int(Texts) << "k_t" << 101 << QList<int>{};
        QTest::newRow("names: polish, no marks") << int(Names) << "łÓDŹ" << 300 << QList<int>{};
        QTest::newRow("names: upper-case term") << int(Names) << "KRAKÓW" << 301 << QList<int>{};
    }
    void findsAndMarks()
    {
        QFETCH(int, kind);
        QFETCH(QString, term);
        QFETCH(int, id);
        QFETCH(QList<int>, marked);
        const Kind k = Kind(kind);
        type(k, term);
        press(k);
        QCOMPARE(shownKey(), id);
        // The term is looked for in lower case; the box keeps it as typed.
        QCOMPARE(box(k)->text(), term);

        QList<int> expected;
        for (int start : marked)
            for (int i = 0; i < term.size(); ++i)
                expected << start + i;
        QCOMPARE(greenPositions(ui().teksty()), expected);
        if (k == Texts) {
            QCOMPARE(QApplication::focusWidget(), ui().teksty());
            if (!marked.isEmpty()) {
                QCOMPARE(ui().teksty()->selStart(), marked.back());
                QCOMPARE(ui().teksty()->selLength(), int(term.size()));
            }
        } else {
            QCOMPARE(QApplication::focusWidget(), button(k));
        }
        // Everything not marked is in the note colour.
        for (int p = 0; p < ui().teksty()->length(); ++p)
            if (!expected.contains(p))
                QVERIFY2(shownColour(ui().teksty(), p) == base, qPrintable(QString::number(p)));
    }

    void literalWildcardIsMarked()
    {
        type(Texts, QStringLiteral("kot%mysz"));
        press(Texts);
        press(Texts);
        QCOMPARE(shownKey(), 210);
        const int at = int(QStringLiteral("hasło: ").size());
        QCOMPARE(greenPositions(ui().teksty()),
                 (QList<int>{at, at + 1, at + 2, at + 3, at + 4, at + 5, at + 6, at + 7}));
    }

    // Each text-search step first gives the whole note its colour again: a
    // step that finds nothing leaves the text but takes the marks away.
    void textStepResetsColour()
    {
        type(Texts, QStringLiteral("ab"));
        enter(Texts);
        QVERIFY(!greenPositions(ui().teksty()).isEmpty());
        const QString before = shown();
        type(Texts, QStringLiteral("zzz"));
        enter(Texts);
        QCOMPARE(greenPositions(ui().teksty()), QList<int>{});
        QCOMPARE(ui().teksty()->text(), QStringLiteral("abab ab ab"));
        QCOMPARE(shown(), before);
        QCOMPARE(QApplication::focusWidget(), ui().Text1());
    }

    void noMatchChangesOnlyTheFocus()
    {
        type(Names, QStringLiteral("kot"));
        press(Names);
        const QString before = shown();
        const QString text = ui().teksty()->text();
        type(Names, QStringLiteral("nie ma takiego"));
        press(Names);
        QCOMPARE(shown(), before);
        QCOMPARE(ui().teksty()->text(), text);
        QCOMPARE(QApplication::focusWidget(), ui().Text2());
    }

    void focusAfterEachKind()
    {
        type(Names, QStringLiteral("kot"));
        enter(Names);
        QCOMPARE(QApplication::focusWidget(), ui().Text2());
        press(Names);
        QCOMPARE(QApplication::focusWidget(), ui().SzukajOpis());
        type(Texts, QStringLiteral("kot"));
        enter(Texts);
        QCOMPARE(QApplication::focusWidget(), ui().teksty());
        press(Texts);
        QCOMPARE(QApplication::focusWidget(), ui().teksty());
        QCOMPARE(shown(), QStringLiteral("1/0/1 #201"));
    }

    void saveAfterAMatchGoesToTheFoundDescription_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("id");
        QTest::newRow("names") << int(Names) << "telefon" << 210;
        QTest::newRow("texts") << int(Texts) << "antykwariat" << 301;
    }
    void saveAfterAMatchGoesToTheFoundDescription()
    {
        QFETCH(int, kind);
        QFETCH(QString, term);
        QFETCH(int, id);
        const Kind k = Kind(kind);
        type(k, term);
        press(k);
        QCOMPARE(shownKey(), id);
        ui().teksty()->setFocus();
        ui().teksty()->selectAll();
        typeInto(ui().teksty(), QStringLiteral("nowa treść"));
        QTest::mouseClick(ui().zapisztekst(0), Qt::LeftButton);
        const QString db = data->file(QStringLiteral("wexli.db"));
        QCOMPARE(dbText(db, id), QStringLiteral("nowa treść"));
        QCOMPARE(dbText(db, 200), QStringLiteral("abab ab ab"));
    }

    // The term is a bound value: whatever it holds, the query stays the same
    // query and only finds names that contain it.
    void termCannotChangeTheQuery_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("id");
        QTest::newRow("semicolon and drop") << "; DROP TABLE lista3; --" << 211;
        QTest::newRow("comment") << "/* x */" << 211;
        QTest::newRow("double quotes") << "\"cytat\"" << 211;
        QTest::newRow("backslash") << "\\ ŚCIEŻKA" << 211;
        QTest::newRow("always true") << ") or (1=1" << 0;
        QTest::newRow("nul character") << QStringLiteral("x") + QChar(0) + QStringLiteral("y") << 0;
        QTest::newRow("line comment alone") << "--" << 211;
    }
    void termCannotChangeTheQuery()
    {
        QFETCH(QString, term);
        QFETCH(int, id);
        ui().Text2()->setText(term);
        ui().Text2()->setFocus();
        Trace trace(connection);
        enter(Names);
        if (id)
            QCOMPARE(shownKey(), id);
        else
            QCOMPARE(QApplication::focusWidget(), ui().Text2());
        QCOMPARE(outlinetest::rows(dbPath(), QStringLiteral("select count(*) from lista3")), QStringList{"10"});
        // One query ran, the program's own with the term bound to it.
        QCOMPARE(trace.likeQueries(), 1);
        for (const QString &statement : trace.statements)
            if (statement.contains(QLatin1String(" like "), Qt::CaseInsensitive))
                QVERIFY2(statement.endsWith(QLatin1String(" from lista3 Where lista3.nazwa3 like ?")),
                         qPrintable(statement));
        // It found that one name alone: the next press comes back to it.
        if (id) {
            enter(Names);
            QCOMPARE(shownKey(), id);
        }
    }

    void nextPressRunsNoQuery()
    {
        type(Texts, QStringLiteral("kot"));
        Trace trace(connection);
        press(Texts);
        QCOMPARE(trace.likeQueries(), 1);
        trace.statements.clear();
        press(Texts);
        press(Texts);
        QCOMPARE(shown(), QStringLiteral("1/1/0 #210"));
        QCOMPARE(trace.likeQueries(), 0);
        press(Texts); // past the last match the query runs again
        QCOMPARE(trace.likeQueries(), 1);
    }

    // Another search, or a new term typed without leaving the box, ends a
    // search in progress: the step starts at the first match of its own.
    void continuingNeedsItsOwnResult()
    {
        type(Names, QStringLiteral("kot"));
        press(Names);
        press(Names);
        QCOMPARE(shownKey(), 111);
        // The text search puts its own result into the shared cursor while
        // the name search still stands on its second match.
        type(Texts, QStringLiteral("kot"));
        press(Texts);
        QCOMPARE(shownKey(), 101);
        press(Names);
        QCOMPARE(shownKey(), 101);
        press(Names);
        QCOMPARE(shownKey(), 111);

        // A new term typed while the box keeps the focus. Typing alone ends
        // nothing: with the old term back the search goes on.
        QTest::mouseClick(ui().Text2(), Qt::LeftButton);
        ui().Text2()->selectAll();
        typeInto(ui().Text2(), QStringLiteral("RÓŻ"));
        ui().Text2()->selectAll();
        typeInto(ui().Text2(), QStringLiteral("kot"));
        enter(Names);
        QCOMPARE(shownKey(), 201);
        ui().Text2()->selectAll();
        typeInto(ui().Text2(), QStringLiteral("RÓŻ"));
        enter(Names);
        QCOMPARE(shownKey(), 110);
        QCOMPARE(ui().Text2()->text(), QStringLiteral("RÓŻ"));
    }

    // Deleting a main subject reuses the result cursor: the next step is a
    // new search over what is left.
    void deletionEndsASearchInProgress()
    {
        type(Names, QStringLiteral("kot"));
        press(Names);
        press(Names);
        QCOMPARE(shownKey(), 111);
        QListWidget *mains = ui().List(1);
        QTest::mouseClick(mains->viewport(), Qt::LeftButton, {}, mains->visualItemRect(mains->item(1)).center());
        QCOMPARE(outlinetest::chosenKeys(w.get(), dbPath()).at(0), 2);
        QTest::mouseClick(ui().usun(1), Qt::LeftButton);
        QCOMPARE(mains->count(), 2);
        // The box never lost the focus since the last press: the search
        // would go on, were its result still there.
        press(Names);
        QCOMPARE(shown(), QStringLiteral("0/0/1 #101"));
        press(Names);
        QCOMPARE(shown(), QStringLiteral("0/1/1 #111"));
        press(Names);
        QCOMPARE(shown(), QStringLiteral("0/0/1 #101"));
    }

    // A step that fails runs again as a new search.
    void failedStepRunsAgainAsNewSearch()
    {
        type(Texts, QStringLiteral("kot"));
        press(Texts);
        press(Texts);
        QCOMPARE(shownKey(), 201);
        // The next match's note text cannot be read, once.
        int refusals = 1;
        sqlite3_set_authorizer(
            connection,
            [](void *left, int action, const char *table, const char *column, const char *, const char *) {
                int &n = *static_cast<int *>(left);
                if (action == SQLITE_READ && n > 0 && qstrcmp(table, "lista3") == 0 && qstrcmp(column, "tekst") == 0) {
                    --n;
                    return SQLITE_DENY;
                }
                return SQLITE_OK;
            },
            &refusals);

        press(Texts);
        sqlite3_set_authorizer(connection, nullptr, nullptr);
        QCOMPARE(refusals, 0);
        QCOMPARE(shown(), QStringLiteral("0/0/1 #101"));
        // The new search goes on from there.
        press(Texts);
        QCOMPARE(shownKey(), 201);
    }

    // When the repeated step fails as well, the step ends: nothing shown
    // changes, the box keeps the term and the search is idle.
    void secondFailureEndsTheStep()
    {
        type(Names, QStringLiteral("kot"));
        press(Names);
        const QString before = shown();
        outlinetest::exec(dbPath(), QStringLiteral("alter table lista3 rename to lista3x"));
        press(Names);
        QCOMPARE(ui().Text2()->text(), QStringLiteral("kot"));
        outlinetest::exec(dbPath(), QStringLiteral("alter table lista3x rename to lista3"));
        QCOMPARE(shown(), before);
        // A click chooses the first description again, as before the search.
        click(ui().List(2), 1);
        QCOMPARE(ui().List(3)->currentRow(), 0);
        QCOMPARE(shownKey(), 110);
        // The search is idle: the next press starts it anew.
        press(Names);
        QCOMPARE(shown(), QStringLiteral("0/0/1 #101"));
    }

    void emptyOutlineFindsNothing()
    {
        // The rows go, so what is shown is told by the description's name.
        auto seen = [this] { return shown().section(u'#', 0, 0) + selectedText(ui().List(3)); };
        QCOMPARE(seen(), QStringLiteral("0/0/0 bigos"));
        QCOMPARE(shown(), QStringLiteral("0/0/0 #100"));
        outlinetest::exec(dbPath(), QStringLiteral("delete from lista3"));
        type(Texts, QStringLiteral("kot"));
        press(Texts);
        QCOMPARE(seen(), QStringLiteral("0/0/0 bigos"));
        QCOMPARE(QApplication::focusWidget(), ui().Text1());
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
