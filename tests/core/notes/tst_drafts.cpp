// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "core/notes/Drafts.h"
#include "core/notes/Schema.h"
#include "core/platform/Clock.h"
#include "core/platform/Database.h"

#include <QTest>

#include <sqlite3.h>

#include <memory>

using namespace testsupport;
using namespace notes;

namespace {

struct Fixture {
    DataFolder data;
    std::unique_ptr<platform::Database> db;
    Fixture()
    {
        const QString path = data.file(QStringLiteral("wexli.db"));
        execSql(path, QString::fromUtf8(readFile(dataPath("outline-small.sql"))));
        db = openNotesDatabase(path);
    }
    // Every row, as id|description_key|tekst|written_at, in id order.
    QStringList rows() const
    {
        QStringList out;
        platform::Statement stmt = db->prepare(QStringLiteral(
            "select id || '|' || description_key || '|' || tekst || '|' || written_at from note_drafts order by id"));
        while (sqlite3_step(stmt.get()) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt.get(), 0)));
        return out;
    }
};

const QDateTime t0(QDate(2026, 3, 14), QTime(10, 0, 5));

QStringList textsOf(const QList<Draft> &drafts)
{
    QStringList out;
    for (const Draft &d : drafts)
        out << d.text;
    return out;
}

} // namespace

class tst_drafts final : public QObject {
    Q_OBJECT
private slots:
    void init() { platform::Clock::setNow(t0); }
    void cleanup() { platform::Clock::setNow({}); }

    // The typing of one showing is one row, written again at each pause;
    // it names its description by the negated key while it is open.
    void openDraftIsOneRowWrittenAgain()
    {
        Fixture f;
        const qint64 id = writeOpenDraft(*f.db, 0, 4, QStringLiteral("mleko"));
        platform::Clock::advanceSeconds(7);
        QCOMPARE(writeOpenDraft(*f.db, id, 4, QStringLiteral("mleko, chleb, ser 'żółty'")), id);
        const qint64 written = t0.toSecsSinceEpoch() + 7;
        QCOMPARE(f.rows(), QStringList{QStringLiteral("%1|-4|mleko, chleb, ser 'żółty'|%2").arg(id).arg(written)});

        const QList<Draft> drafts = draftsOf(*f.db, 4);
        QCOMPARE(drafts.size(), 1);
        QVERIFY(drafts[0].open);
        QCOMPARE(drafts[0].descriptionKey, 4);
        QCOMPARE(drafts[0].writtenAt, t0.addSecs(7));
        // A row that is gone meanwhile makes a new one: the typing is kept.
        f.db->exec(QStringLiteral("delete from note_drafts"));
        QVERIFY(writeOpenDraft(*f.db, id, 4, QStringLiteral("mleko")) > id);
        QCOMPARE(draftsOf(*f.db, 4).size(), 1);
    }

    // What a kill leaves is offered once: the newest open draft comes
    // back, and every open draft is settled, still listed among its
    // description's drafts.
    void leftOpenDraftIsTakenOnce()
    {
        Fixture f;
        QVERIFY(!takeLeftOpenDraft(*f.db));
        const qint64 settled = writeOpenDraft(*f.db, 0, 2, QStringLiteral("wcześniej"));
        settleDraft(*f.db, settled);
        writeOpenDraft(*f.db, 0, 30, QStringLiteral("starszy, otwarty"));
        platform::Clock::advanceSeconds(60);
        const qint64 newest = writeOpenDraft(*f.db, 0, 4, QStringLiteral("najnowszy"));

        const std::optional<Draft> left = takeLeftOpenDraft(*f.db);
        QVERIFY(left);
        QCOMPARE(left->id, newest);
        QCOMPARE(left->descriptionKey, 4);
        QCOMPARE(left->text, QStringLiteral("najnowszy"));
        QCOMPARE(left->writtenAt, t0.addSecs(60));
        QVERIFY(!takeLeftOpenDraft(*f.db));
        for (qint64 key : {2, 30, 4}) {
            const QList<Draft> drafts = draftsOf(*f.db, key);
            QCOMPARE(drafts.size(), 1);
            QVERIFY(!drafts[0].open);
        }
    }

    // Newest first; the oldest beyond the kept number go, the other
    // descriptions' drafts stay.
    void keepsTheNewestOfEachDescription()
    {
        Fixture f;
        writeOpenDraft(*f.db, 0, 30, QStringLiteral("inny opis"));
        QStringList expected;
        for (int i = 0; i < keptDrafts + 3; ++i) {
            const qint64 id = writeOpenDraft(*f.db, 0, 4, QString::number(i));
            if (i % 2)
                settleDraft(*f.db, id);
            expected.prepend(QString::number(i));
        }
        QCOMPARE(textsOf(draftsOf(*f.db, 4)), expected.first(keptDrafts));
        QCOMPARE(textsOf(draftsOf(*f.db, 30)), QStringList{"inny opis"});
    }

    // A save, a removal and an erase for good take every draft of the
    // description, open or not, and only its own.
    void eraseTakesOnlyThatDescriptionsDrafts()
    {
        Fixture f;
        settleDraft(*f.db, writeOpenDraft(*f.db, 0, 4, QStringLiteral("a")));
        writeOpenDraft(*f.db, 0, 4, QStringLiteral("b"));
        const qint64 other = writeOpenDraft(*f.db, 0, 40, QStringLiteral("c"));
        eraseDrafts(*f.db, 4);
        QCOMPARE(draftsOf(*f.db, 4).size(), 0);
        QCOMPARE(textsOf(draftsOf(*f.db, 40)), QStringList{"c"});
        discardDraft(*f.db, other);
        QCOMPARE(f.rows(), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_drafts)
#include "tst_drafts.moc"
