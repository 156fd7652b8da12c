// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/notes/OutlineTest.h"

#include "core/common/DateText.h"
#include "core/platform/Clock.h"

using namespace outlinetest;

// Typing in the note box is kept as a draft of the description it shows: a
// moment after typing pauses, and when a selection replaces it. A save or
// a removal of the note takes the description's drafts away.

namespace {

// Every draft as description_key|tekst, in the order written.
QStringList drafts(const Program &p)
{
    return rows(p.db(), QStringLiteral("select description_key, tekst from note_drafts order by id"));
}

// Types at the end of the note of "Zakupy" (key 4, "mleko, chleb").
void typeIntoZakupy(const Program &p, const QString &text)
{
    const MainWindow w = p.ui();
    clickPath(p.w.get(), QStringLiteral("3:1"));
    QCOMPARE(w.teksty()->text(), QStringLiteral("mleko, chleb"));
    w.teksty()->setFocus();
    QTest::keyClick(w.teksty(), Qt::Key_End, Qt::ControlModifier);
    typeText(w.teksty(), text);
}

const QString zupa = QStringLiteral("Zupa\r\nbarszcz czerwony");

} // namespace

class tst_notedrafts final : public QObject {
    Q_OBJECT

private slots:
    void init() { platform::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0))); }
    void cleanup() { platform::Clock::setNow({}); }

    // Written once typing rests, open while it is in the box; typed back
    // to what is stored, there is nothing to keep.
    void pauseWritesTheDraft()
    {
        auto p = start(QStringLiteral("outline-small.sql"));
        typeIntoZakupy(*p, QStringLiteral(", masło"));
        QCOMPARE(drafts(*p), QStringList());
        QTRY_COMPARE(drafts(*p), QStringList{"-4|mleko, chleb, masło"});
        QCOMPARE(rows(p->db(), QStringLiteral("select tekst from lista3 where identyfikator = 4")),
                 QStringList{"mleko, chleb"});

        for (int i = 0; i < 7; ++i)
            QTest::keyClick(p->ui().teksty(), Qt::Key_Backspace);
        QTRY_COMPARE(drafts(*p), QStringList());
        QCOMPARE(p->boxes.texts, QStringList());
    }

    // A selection shows the stored text as ever; the typing it replaced
    // stays as that description's latest draft, however soon it came.
    void selectionKeepsTheDraft_data()
    {
        QTest::addColumn<bool>("afterPause");
        QTest::newRow("before the pause") << false;
        QTest::newRow("after the pause") << true;
    }
    void selectionKeepsTheDraft()
    {
        QFETCH(bool, afterPause);
        auto p = start(QStringLiteral("outline-small.sql"));
        const MainWindow w = p->ui();
        typeIntoZakupy(*p, QStringLiteral(", masło"));
        if (afterPause)
            QTRY_COMPARE(drafts(*p).size(), 1);
        click(w.List(3), 0);
        QCOMPARE(w.teksty()->text(), zupa);
        QCOMPARE(drafts(*p), QStringList{"4|mleko, chleb, masło"});

        // Back on it: the stored text again, and new typing a new draft.
        click(w.List(3), 1);
        QCOMPARE(w.teksty()->text(), QStringLiteral("mleko, chleb"));
        typeText(w.teksty(), QStringLiteral("x"));
        QTRY_COMPARE(drafts(*p), (QStringList{"4|mleko, chleb, masło", "-4|xmleko, chleb"}));
        QCOMPARE(p->boxes.texts, QStringList());
    }

    void saveOrRemovalClearsTheDrafts_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("stored");
        QTest::newRow("zapisz tekst") << 0 << "xmleko, chleb";
        QTest::newRow("usuń tekst") << 1 << QString(); // the date stamp
    }
    void saveOrRemovalClearsTheDrafts()
    {
        QFETCH(int, button);
        QFETCH(QString, stored);
        if (stored.isEmpty())
            stored = common::dateStamp();
        auto p = start(QStringLiteral("outline-small.sql"));
        const MainWindow w = p->ui();
        typeIntoZakupy(*p, QStringLiteral(", masło"));
        click(w.List(3), 0);
        typeText(w.teksty(), QStringLiteral("zupa "));
        click(w.List(3), 1);
        typeText(w.teksty(), QStringLiteral("x"));
        QTRY_COMPARE(drafts(*p).size(), 3);

        click(w.zapisztekst(button));
        QCOMPARE(p->boxes.texts, QStringList());
        QCOMPARE(rows(p->db(), QStringLiteral("select tekst from lista3 where identyfikator = 4")),
                 QStringList{stored});
        QCOMPARE(drafts(*p), QStringList{"2|zupa " + zupa});
    }

    // "spacje zastąp" changes the text in the box only: typing like any other.
    void replacedSpacesAreTyping()
    {
        auto p = start(QStringLiteral("outline-small.sql"));
        const MainWindow w = p->ui();
        clickPath(p->w.get(), QStringLiteral("3:1"));
        w.teksty()->setSelStart(0);
        w.teksty()->setSelLength(12);
        click(w.linki());
        QCOMPARE(w.teksty()->text(), QStringLiteral("mleko,%20chleb"));
        click(w.List(3), 0);
        QCOMPARE(drafts(*p), QStringList{"4|mleko,%20chleb"});
    }

    // While another program holds the file, the draft of typing that a
    // selection replaced waits in memory and reaches the file after.
    void lockedFileGetsTheDraftLater()
    {
        auto p = start(QStringLiteral("outline-small.sql"));
        const MainWindow w = p->ui();
        typeIntoZakupy(*p, QStringLiteral(", masło"));
        {
            OtherProgram other(p->db(), Writing);
            QVERIFY(other.holding());
            click(w.List(3), 0);
            QCOMPARE(w.teksty()->text(), zupa);
        }
        QCOMPARE(drafts(*p), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(drafts(*p), QStringList{"4|mleko, chleb, masło"}, 30000);
    }
};

QTEST_MAIN(tst_notedrafts)
#include "tst_notedrafts.moc"
