// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "core/common/DateText.h"
#include "core/notes/Outline.h"
#include "core/notes/Schema.h"
#include "core/platform/Database.h"

#include <QTest>

#include <memory>

using namespace testsupport;
using notes::Outline;
using notes::SearchKind;
using notes::SearchStep;
using notes::TextChange;

namespace {

// An outline over a fixture database in a data folder of its own.
struct Fixture {
    // Members are destroyed in reverse order: the outline goes first, then the database it was
    // opened on, then the folder holding the file.
    DataFolder data;
    std::unique_ptr<platform::Database> db;
    Outline outline;

    explicit Fixture(const QString &fixture = {})
    {
        const QString path = data.file(QStringLiteral("wexli.db"));
        // The fixture's SQL runs before openNotesDatabase(), so the notes code meets a file that
        // already has its rows.
        execSql(path, fixture.isEmpty() ? QString() : QString::fromUtf8(readFile(dataPath(fixture))));
        db = notes::openNotesDatabase(path);
    }

    int count(const char *table) const
    {
        // A table name cannot be bound as a parameter, so it is put into the SQL text; pass only
        // fixed names here.
        return db->scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }
    QString textOf(qint64 key) const
    {
        // Reads the row by key straight from the database, so a test can check what was stored
        // without relying on the outline's own selection.
        return db->scalar(QStringLiteral("select tekst from lista3 where identyfikator = ?"), {key}).toString();
    }
    // Opens the outline and selects down to a description, as clicks would.
    QString select(int main, int secondary, int description)
    {
        // Each level is selected inside the one above, so the order is fixed: open, load the main
        // subjects, then main, secondary and description. A failed main selection skips the
        // secondary one, and any failure gives "<failed>", which no fixture text compared here
        // equals.
        outline.open(db.get());
        outline.loadMainSubjects();
        if (outline.selectMain(main).failure || outline.selectSecondary(secondary).failure)
            return QStringLiteral("<failed>");
        const notes::DescriptionSelection d = outline.selectDescription(description);
        return d.text.value_or(QStringLiteral("<failed>"));
    }
};

QString positions(const SearchStep &s)
{
    // Positions count from 0: "1/1/2" is the second main subject, its second secondary subject and
    // the third description there.
    return QStringLiteral("%1/%2/%3").arg(s.mainPosition).arg(s.secondaryPosition).arg(s.descriptionPosition);
}

} // namespace

// Tests the three-level outline against real database files. Most tests build a Fixture, act
// through Outline by level and position, and then compare what it returns with the rows counted or
// read directly. Outline keeps a current entry at each level, and adding, storing and removing act
// on it, so the selecting calls before them are part of each test.
class TestOutline final : public QObject {
    Q_OBJECT

private slots:
    void emptyOutlineIsSeeded()
    {
        Fixture f;
        // open() returns false for an outline without entries, which is the cue to call seed().
        QVERIFY(!f.outline.open(f.db.get()));
        f.outline.seed();
        QCOMPARE(f.outline.loadMainSubjects(), QStringList{QStringLiteral("notka")});
        QCOMPARE(f.outline.selectMain(0).secondaryNames, QStringList{QStringLiteral("notka2")});
        QCOMPARE(f.outline.selectSecondary(0).descriptionNames, QStringList{QStringLiteral("notka3")});
        // The text is optional: this asks for a description that was found and has an empty text,
        // not for a missing one.
        QCOMPARE(f.outline.selectDescription(0).text, QString());
    }

    // Each level lists its children in key order; a level without children
    // stops the cascade with a failure and leaves the level below as it was.
    void selectionCascade_data()
    {
        QTest::addColumn<int>("main");
        QTest::addColumn<int>("secondary");
        QTest::addColumn<QStringList>("secondaries");
        QTest::addColumn<bool>("mainStops");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<bool>("secondaryStops");
        QTest::newRow("first of each") << 0 << 0 << QStringList{"Kuchnia", "Ogród"} << false
                                       << QStringList{"Przepisy", "Zakupy", "Sprzęt"} << false;
        QTest::newRow("second secondary")
            << 0 << 1 << QStringList{"Kuchnia", "Ogród"} << false << QStringList{"Róże", "Tulipany", "Trawa"} << false;
        QTest::newRow("secondary without descriptions")
            << 1 << 1 << QStringList{"Projekty", "Bez opisów"} << false << QStringList{} << true;
        // The test returns once the main level has stopped, so the last two columns of this row
        // are not looked at.
        QTest::newRow("main without secondaries") << 2 << 0 << QStringList{} << true << QStringList{} << false;
    }
    void selectionCascade()
    {
        QFETCH(int, main);
        QFETCH(int, secondary);
        QFETCH(QStringList, secondaries);
        QFETCH(bool, mainStops);
        QFETCH(QStringList, descriptions);
        QFETCH(bool, secondaryStops);
        Fixture f(QStringLiteral("outline-small.sql"));
        f.outline.open(f.db.get());
        QCOMPARE(f.outline.loadMainSubjects(), (QStringList{"Dom", "Praca", "Pusty"}));
        // Taken after loading and before selecting, to show that a main subject without children
        // does not touch the current secondary subject.
        const qint64 secondaryBefore = f.outline.secondaryId();

        const notes::MainSelection m = f.outline.selectMain(main);
        // A main subject without children still gives a list, an empty one. That differs from a
        // position outside the list, which gives no list at all.
        QCOMPARE(m.secondaryNames, secondaries);
        QCOMPARE(bool(m.failure), mainStops);
        QCOMPARE(m.hasSecondary, !mainStops);
        if (mainStops) {
            // The main subject itself becomes current although the cascade stops: 12 is the key of
            // "Pusty", at position 2.
            QCOMPARE(f.outline.mainId(), 12);
            QCOMPARE(f.outline.secondaryId(), secondaryBefore);
            return;
        }
        const qint64 descriptionBefore = f.outline.descriptionId();
        const notes::SecondarySelection s = f.outline.selectSecondary(secondary);
        QCOMPARE(bool(s.failure), secondaryStops);
        if (secondaryStops) {
            // Unlike the main level, a secondary subject without descriptions gives no list rather
            // than an empty one.
            QVERIFY(!s.descriptionNames);
            QCOMPARE(f.outline.descriptionId(), descriptionBefore);
            return;
        }
        QCOMPARE(s.descriptionNames, descriptions);
    }

    void positionOutsideTheListFails()
    {
        Fixture f(QStringLiteral("outline-small.sql"));
        f.outline.open(f.db.get());
        f.outline.loadMainSubjects();
        // The fixture has three main subjects, so position 5 is past the end; -1 below stands
        // before the start.
        const notes::MainSelection m = f.outline.selectMain(5);
        QVERIFY(m.failure);
        QVERIFY(!m.secondaryNames);
        QVERIFY(!f.outline.selectDescription(-1).found);
    }

    // One session without a window: add at each level, rename, store and
    // remove a text, search both ways, delete with the cascade and refill
    // an emptied level with its replacement entry.
    void wholeSequence()
    {
        Fixture f;
        QVERIFY(!f.outline.open(f.db.get()));
        f.outline.seed();
        f.outline.loadMainSubjects();

        // A main subject brings its secondary subject and description.
        const notes::Added main = f.outline.addMain(QStringLiteral("Dom"));
        QVERIFY(!main.failure);
        QCOMPARE(main.names, (QStringList{"notka", "Dom"}));
        QCOMPARE(main.stamp, common::dateStamp());
        // The entries made along with a new main subject take its name and their level's digit:
        // "Dom" brings "Dom2" and "Dom3".
        QCOMPARE(f.outline.selectMain(1).secondaryNames, QStringList{QStringLiteral("Dom2")});
        QCOMPARE(f.outline.selectSecondary(0).descriptionNames, QStringList{QStringLiteral("Dom3")});
        QCOMPARE(f.outline.selectDescription(0).text, common::dateStamp());

        // New entries go under the current parent, here "Dom", selected just above. Selecting
        // "Kuchnia" next is what puts "bigos" under it and not under "Dom2".
        const notes::Added secondary = f.outline.addSecondary(QStringLiteral("Kuchnia"));
        QCOMPARE(secondary.names, (QStringList{"Dom2", "Kuchnia"}));
        QCOMPARE(f.outline.selectSecondary(1).descriptionNames, QStringList{QStringLiteral("Kuchnia3")});
        const notes::Added description = f.outline.addDescription(QStringLiteral("bigos"));
        QCOMPARE(description.names, (QStringList{"Kuchnia3", "bigos"}));
        // The seed made one row in each table and "Dom" another. "Kuchnia" added one to lista2 and
        // one to lista3, and "bigos" one more to lista3, which gives 2, 3 and 4.
        QCOMPARE(f.count("lista1"), 2);
        QCOMPARE(f.count("lista2"), 3);
        QCOMPARE(f.count("lista3"), 4);

        // Rename changes the name only.
        QVERIFY(!f.outline.rename(3, 1, QStringLiteral("bigos z kapustą")));
        // Selecting the subject again returns its list of names with the new one in it, still at
        // position 1.
        QCOMPARE(f.outline.selectSecondary(1).descriptionNames, (QStringList{"Kuchnia3", "bigos z kapustą"}));

        // The note text goes only into the description shown.
        QVERIFY(f.outline.selectDescription(1).found);
        // The key is kept because positions and the selection change later on, while the key still
        // leads to the same row.
        const qint64 bigos = f.outline.descriptionId();
        QCOMPARE(f.outline.storeText(1, QStringLiteral("Kapusta i grzyby")).outcome, TextChange::Outcome::Done);
        QCOMPARE(f.textOf(bigos), QStringLiteral("Kapusta i grzyby"));
        // storeText() takes the position the caller believes is shown. Position 0 exists but is
        // not the current one, so it is refused just as -1 is, and the text of "bigos" stays.
        QCOMPARE(f.outline.storeText(0, QStringLiteral("nie tu")).outcome, TextChange::Outcome::NoDescription);
        QCOMPARE(f.outline.storeText(-1, QStringLiteral("nie tu")).outcome, TextChange::Outcome::NoDescription);
        QVERIFY(f.textOf(bigos) == QStringLiteral("Kapusta i grzyby"));

        // Names are searched case-blind and the search continues, then
        // starts over after the last match.
        f.outline.addDescription(QStringLiteral("BIGOS drugi"));
        // The term is trimmed and put in lower case before use, so "  Bigos " and the later
        // "bigos" count as one search and the second call moves on to the next match.
        SearchStep step = f.outline.search(SearchKind::Descriptions, QStringLiteral("  Bigos "));
        QCOMPARE(step.outcome, SearchStep::Outcome::Found);
        QCOMPARE(step.term, QStringLiteral("bigos"));
        QCOMPARE(positions(step), QStringLiteral("1/1/1"));
        QCOMPARE(step.text, QStringLiteral("Kapusta i grzyby"));
        QCOMPARE(positions(f.outline.search(SearchKind::Descriptions, QStringLiteral("bigos"))),
                 QStringLiteral("1/1/2"));
        // There are only two matches, 1/1/1 and 1/1/2, so the third call comes round to the first.
        QCOMPARE(positions(f.outline.search(SearchKind::Descriptions, QStringLiteral("bigos"))),
                 QStringLiteral("1/1/1"));
        // Leaving the box starts the next press from the first match again.
        f.outline.search(SearchKind::Descriptions, QStringLiteral("bigos"));
        f.outline.endSearch(SearchKind::Descriptions);
        QCOMPARE(positions(f.outline.search(SearchKind::Descriptions, QStringLiteral("bigos"))),
                 QStringLiteral("1/1/1"));
        // Searching the texts is case-blind too: "GRZYBY" finds "Kapusta i grzyby", though the
        // description's name does not contain the word.
        step = f.outline.search(SearchKind::Texts, QStringLiteral("GRZYBY"));
        QCOMPARE(step.outcome, SearchStep::Outcome::Found);
        QCOMPARE(positions(step), QStringLiteral("1/1/1"));
        QCOMPARE(f.outline.search(SearchKind::Texts, QStringLiteral("ryby")).outcome, SearchStep::Outcome::NoMatch);

        // Removing the text leaves a date stamp.
        f.outline.selectMain(1);
        f.outline.selectSecondary(1);
        f.outline.selectDescription(1);
        const TextChange removed = f.outline.removeText(1);
        QCOMPARE(removed.outcome, TextChange::Outcome::Done);
        // The stamp returned is the very text written to the row, so a caller can show it without
        // reading the note again.
        QCOMPARE(f.textOf(bigos), removed.stamp);

        // A secondary subject goes with its descriptions, nothing else.
        QVERIFY(!f.outline.remove(2));
        QCOMPARE(f.count("lista2"), 2);
        // Five descriptions were there; "Kuchnia3", "bigos z kapustą" and "BIGOS drugi" went with
        // their subject, leaving "notka3" and "Dom3".
        QCOMPARE(f.count("lista3"), 2);
        // When the second of two entries goes, the selection falls back to the first, position 0.
        QCOMPARE(Outline::positionAfterRemove(1, 1), 0);

        // The last description of a level empties it: the replacement
        // entry is named after the main subject's box.
        f.outline.selectSecondary(0);
        f.outline.selectDescription(0);
        QVERIFY(!f.outline.remove(3));
        // Removing the only entry leaves nothing to select, and -1 says so. The caller then adds
        // the replacement entry.
        QCOMPARE(Outline::positionAfterRemove(0, 0), -1);
        QCOMPARE(Outline::replacementName(3, QStringLiteral("Dom")), QStringLiteral("Dom3"));
        QCOMPARE(f.outline.addDescription(Outline::replacementName(3, QStringLiteral("Dom"))).names,
                 QStringList{QStringLiteral("Dom3")});

        // A main subject goes with everything under it; a search then
        // starts anew.
        f.outline.search(SearchKind::Descriptions, QStringLiteral("dom"));
        QVERIFY(!f.outline.remove(1));
        // Only the seeded entry of each level is left.
        QCOMPARE(f.count("lista1"), 1);
        QCOMPARE(f.count("lista2"), 1);
        QCOMPARE(f.count("lista3"), 1);
        QCOMPARE(f.outline.loadMainSubjects(), QStringList{QStringLiteral("notka")});
        QCOMPARE(f.outline.search(SearchKind::Descriptions, QStringLiteral("dom")).outcome,
                 SearchStep::Outcome::NoMatch);
    }

    void replacementNames_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("mainBox");
        QTest::addColumn<QString>("name");
        QTest::newRow("main level") << 1 << "Dom"
                                    << "notka";
        QTest::newRow("secondary") << 2 << "Dom"
                                   << "Dom2";
        QTest::newRow("description") << 3 << "Dom"
                                     << "Dom3";
        // A box holding only blanks counts as empty, so the name is built on "notka" instead of
        // the spaces.
        QTest::newRow("blank main box") << 2 << "   "
                                        << "notka2";
        QTest::newRow("empty main box") << 3 << ""
                                        << "notka3";
    }
    void replacementNames()
    {
        QFETCH(int, level);
        QFETCH(QString, mainBox);
        QFETCH(QString, name);
        // The main level has no box above it to borrow from, so it gives "notka" even when the box
        // says "Dom". The lower levels add their number to the box's text.
        QCOMPARE(Outline::replacementName(level, mainBox), name);
    }

    // Another program holding the write lock refuses the whole delete: every
    // row stays, and the failure says the file is in use.
    void refusedDeleteKeepsEveryRow_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("main subject") << 1;
        QTest::newRow("secondary subject") << 2;
        QTest::newRow("description") << 3;
    }
    void refusedDeleteKeepsEveryRow()
    {
        QFETCH(int, level);
        Fixture f(QStringLiteral("outline-small.sql"));
        QCOMPARE(f.select(0, 0, 0), QStringLiteral("Zupa\r\nbarszcz czerwony"));
        const auto other = platform::Database::open(f.db->path(), false);
        // "begin immediate" takes SQLite's write lock at once, without changing a row. The outline
        // can still read, but its delete cannot start writing.
        other->exec(QStringLiteral("begin immediate"));
        const std::optional<notes::Failure> failure = f.outline.remove(level);
        // The lock is given up before the checks, so that the second delete below finds the file
        // free.
        other->exec(QStringLiteral("rollback"));
        QVERIFY(failure);
        QCOMPARE(failure->kind, notes::WriteFailure::InUse);
        QCOMPARE(f.count("lista1"), 3);
        QCOMPARE(f.count("lista2"), 4);
        QCOMPARE(f.count("lista3"), 8);
        // The next delete goes through.
        QVERIFY(!f.outline.remove(level));
        // At every level at least one description goes, so the number of rows in lista3 falls
        // whichever level is tested.
        QVERIFY(f.count("lista3") < 8);
    }

    // A row refused after others went undoes the rows before it: the
    // descriptions come back with the subject that could not go.
    void refusedRowMidwayUndoesTheDelete_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("refusing");
        QTest::newRow("main subject, its own row refused") << 1 << "lista1";
        QTest::newRow("main subject, a secondary subject refused") << 1 << "lista2";
        QTest::newRow("secondary subject, its own row refused") << 2 << "lista2";
    }
    void refusedRowMidwayUndoesTheDelete()
    {
        QFETCH(int, level);
        QFETCH(QString, refusing);
        Fixture f(QStringLiteral("outline-small.sql"));
        QCOMPARE(f.select(0, 0, 0), QStringLiteral("Zupa\r\nbarszcz czerwony"));
        // In SQLite, raise(abort) undoes only the statement that fired the trigger and leaves the
        // transaction open. Rows deleted by earlier statements come back only if remove() rolls
        // the whole transaction back.
        f.db->exec(QStringLiteral("create trigger refuse before delete on %1 begin select raise(abort, 'refused'); end")
                       .arg(refusing));
        const std::optional<notes::Failure> failure = f.outline.remove(level);
        QVERIFY(failure);
        // A refusal by the trigger is not a lock, so it is reported as Other and carries the
        // trigger's own message.
        QCOMPARE(failure->kind, notes::WriteFailure::Other);
        QCOMPARE(failure->error.message(), QStringLiteral("refused"));
        QCOMPARE(f.count("lista1"), 3);
        QCOMPARE(f.count("lista2"), 4);
        QCOMPARE(f.count("lista3"), 8);
        // Counts alone would not show a damaged row, so the description's text is compared as
        // well. Key 2 is the description selected at 0/0/0.
        QCOMPARE(f.textOf(2), QStringLiteral("Zupa\r\nbarszcz czerwony"));
    }

    // Terms that could change the query are refused before anything runs.
    void refusedTerms_data()
    {
        QTest::addColumn<QString>("term");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("apostrophe") << "it's";
        QTest::newRow("square bracket") << "[a";
    }
    void refusedTerms()
    {
        QFETCH(QString, term);
        Fixture f(QStringLiteral("search-outline.sql"));
        f.outline.open(f.db.get());
        // Both kinds of search have to refuse the term, as each is a way in for what the user
        // types.
        for (SearchKind kind : {SearchKind::Descriptions, SearchKind::Texts})
            QCOMPARE(f.outline.search(kind, term).outcome, SearchStep::Outcome::Refused);
    }

    // A term bound as a parameter: SQL in it is only text to find.
    void termIsNotSql()
    {
        Fixture f(QStringLiteral("search-outline.sql"));
        f.outline.open(f.db.get());
        // No subject was loaded or selected before this: a search needs only an open outline and
        // finds its own way to the position.
        const SearchStep step = f.outline.search(SearchKind::Descriptions, QStringLiteral("drop table lista3"));
        QCOMPARE(step.outcome, SearchStep::Outcome::Found);
        QCOMPARE(positions(step), QStringLiteral("1/1/1"));
        // The table is still there with all ten rows, so the term was looked for and not run.
        QCOMPARE(f.count("lista3"), 10);
    }
};

QTEST_GUILESS_MAIN(TestOutline)
#include "tst_outline.moc"
