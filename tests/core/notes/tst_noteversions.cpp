// SPDX-License-Identifier: GPL-3.0-or-later
// The versions kept of one note: the newest always, then as many as fit in
// the count and the size.
#include "support/TestSupport.h"

#include "core/notes/NoteVersions.h"
#include "core/notes/Schema.h"

#include <QTest>

using namespace testsupport;

// Saves one note several times, calling keep() before and prune() after each save, then reads the
// list of earlier texts back.
class tst_noteversions final : public QObject {
    Q_OBJECT

private slots:
    void kept_data();
    void kept();
};

void tst_noteversions::kept_data()
{
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("megabytes"); // of each text replaced; 0: a few bytes
    QTest::addColumn<int>("versions");

    QTest::newRow("fewer than the count") << 3 << 0 << 3;
    QTest::newRow("past the count") << notes::keptVersions + 5 << 0 << notes::keptVersions;
    // Two replaced texts of 8 MB fit in the size and a third does not, so two of the four versions
    // stay.
    QTest::newRow("past the size") << 4 << 8 << 2;
    // The newest version stays even when it alone is over the size.
    QTest::newRow("one larger than the size") << 2 << 25 << 1;
}

void tst_noteversions::kept()
{
    QFETCH(int, saves);
    QFETCH(int, megabytes);
    QFETCH(int, versions);

    DataFolder folder;
    auto db = notes::openNotesDatabase(folder.file(QStringLiteral("wexli.db")));
    db->exec(QStringLiteral("insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values (7, 1, "
                            "'a', 'text 0')"));
    const auto textOf = [megabytes](int i) {
        const QString head = QStringLiteral("text %1 ").arg(i);
        return megabytes ? head + QString(megabytes * 1024 * 1024, QLatin1Char('x')) : head;
    };
    // Text 0 is written at the row's full size, so the first version kept already counts in
    // megabytes.
    db->exec(QStringLiteral("update lista3 set tekst = ? where identyfikator = 7"), {textOf(0)});
    for (int i = 1; i <= saves; ++i) {
        // keep() has to come before the update, because it records the text about to be replaced.
        notes::versions::keep(*db, 7);
        db->exec(QStringLiteral("update lista3 set tekst = ? where identyfikator = 7"), {textOf(i)});
        notes::versions::prune(*db, 7);
    }

    const QList<notes::versions::Earlier> earlier = notes::versions::earlier(*db, 7);
    QCOMPARE(earlier.size(), versions);
    // Newest first: after 3 saves the list is text 2, text 1, text 0. The text now in the note is
    // not among them.
    for (int i = 0; i < versions; ++i)
        QVERIFY2(earlier.at(i).preview.startsWith(QStringLiteral("text %1 ").arg(saves - 1 - i)),
                 qPrintable(earlier.at(i).preview.left(20)));
    QVERIFY(notes::versions::text(*db, earlier.first()) == textOf(saves - 1));
}

QTEST_GUILESS_MAIN(tst_noteversions)
#include "tst_noteversions.moc"
