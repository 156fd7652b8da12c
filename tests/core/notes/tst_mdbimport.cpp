// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/MdbImport.h"

#include "core/notes/Queries.h"
#include "core/notes/Schema.h"
#include "core/platform/Cursor.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using notes::access::Fault;
using testsupport::dataPath;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Runs the Access importer on a sample database, whole and with chosen bytes changed in memory,
// and checks both the result it reports and the files it leaves. Each import test puts the bytes
// into a temporary folder as wexli.mdb and imports them into wexli.db beside it. Successful
// imports are compared with rows listed in a JSON file, both sides brought to the same four
// columns and sorted by key. Failed or cancelled ones must leave the folder with wexli.mdb alone.
// Byte positions are written as a page number times this size plus an offset inside the page.
constexpr qint64 page = 4096;

// A change to the fixture at a byte position; the bytes found there are
// checked first, so that a changed fixture cannot make a patch land elsewhere.
struct Patch {
    // Counted from the start of the file, not of the page.
    qint64 at;
    QByteArray before;
    QByteArray after;
};

QByteArray fixture()
{
    return readFile(dataPath(QStringLiteral("access-outline.mdb")));
}

// Patches are applied in the order given, so the check of a later one sees the bytes an earlier
// one wrote. A mismatch ends the whole program through qFatal, because no result after it would
// mean anything.
QByteArray patched(const QList<Patch> &patches)
{
    QByteArray bytes = fixture();
    for (const Patch &p : patches) {
        if (bytes.mid(p.at, p.before.size()) != p.before)
            qFatal("fixture bytes at %lld are not the expected ones", p.at);
        // Exactly as many bytes are taken out as put in, so the file keeps its size and later
        // positions stay right.
        bytes.replace(p.at, p.after.size(), p.after);
    }
    return bytes;
}

// Low byte first: (33 << 8) | 1 is 0x2101 and becomes 01 21 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

// lista1's data page 33: its first row ("Dom") moves into the place of the
// deleted second row, and the first place keeps a pointer to it, as Jet does
// when an updated row no longer fits. A row ends where the row before it
// starts, so the moved row keeps its head at the start of the place and its
// tail (end of data, offsets, null mask) at the end.
QByteArray movedRowFixture()
{
    const qint64 p33 = 33 * page;
    // 0xfee is 4078, so these 18 bytes reach exactly to the end of the 4096-byte page.
    const QByteArray dom = fixture().mid(p33 + 0xfee, 18);
    // The place of the second row runs from 0xfc9 to 0xfee, 37 bytes. 11 bytes of head, 19 zero
    // bytes and 7 bytes of tail fill it exactly; any other sum would shift the tail away from the
    // end, where it is looked for.
    const QByteArray moved = dom.left(11) + QByteArray(37 - 18, '\0') + dom.right(7);
    // The first patch changes the row starts, low byte first: 0x0fee becomes 0x4fee, the same
    // position with a flag bit added, and 0xcfc9 becomes 0x8fc9, which loses that bit. The second
    // fills the place with the moved row. The third turns the first four bytes of the old row into
    // the pointer: page 33 in the upper bytes, row 1 in the lowest.
    return patched({
        {p33 + 0x0e, QByteArray::fromHex("ee0fc9cf"), QByteArray::fromHex("ee4fc98f")},
        {p33 + 0xfc9, fixture().mid(p33 + 0xfc9, 37), moved},
        {p33 + 0xfee, dom.left(4), le32((33 << 8) | 1)},
    });
}

// The same size and seed give the same bytes on each run, so the fault expected for them stays the
// same too.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Rows of one table as [key, parent, name, text] with null where a table has no such column.
using Rows = QList<QVariantList>;

// The last character of the table name is its level, and the column names follow from it: for
// lista2 the parent is identyfikatorlisty1 and the name is nazwa2. Only level 3 has a text.
Rows expectedRows(const QString &table)
{
    // Static, so the file is read and parsed once, at the first call.
    static const QJsonObject json =
        QJsonDocument::fromJson(readFile(dataPath(QStringLiteral("access-outline.expected.json")))).object();
    const int level = table.right(1).toInt();
    Rows rows;
    for (const QJsonValue &v : json.value(table).toArray()) {
        const QJsonObject o = v.toObject();
        rows << QVariantList{o.value(QStringLiteral("identyfikator")).toInteger(),
                             level > 1
                                 ? QVariant(o.value(QStringLiteral("identyfikatorlisty%1").arg(level - 1)).toInteger())
                                 : QVariant(),
                             o.value(QStringLiteral("nazwa%1").arg(level)).toString(),
                             level == 3 ? QVariant(o.value(QStringLiteral("tekst")).toString()) : QVariant()};
    }
    // importedRows orders by key in its query. Sorting here lets the caller compare the two lists
    // index by index, whatever order the JSON has.
    std::sort(rows.begin(), rows.end(),
              [](const QVariantList &a, const QVariantList &b) { return a.at(0).toLongLong() < b.at(0).toLongLong(); });
    return rows;
}

// The entry of a table may be a list of keys or a single number. A table without an entry gives
// the one key 0, as toInteger returns 0 for a missing value.
QList<qint64> deletedKeys(const QString &table)
{
    static const QJsonObject json =
        QJsonDocument::fromJson(readFile(dataPath(QStringLiteral("access-outline.expected.json")))).object();
    const QJsonValue v = json.value(QStringLiteral("deleted")).toObject().value(table);
    QList<qint64> keys;
    if (v.isArray())
        for (const QJsonValue &k : v.toArray())
            keys << k.toInteger();
    else
        keys << v.toInteger();
    return keys;
}

Rows importedRows(const QString &dbPath, const QString &table)
{
    auto db = platform::Database::open(dbPath, false);
    const int level = table.right(1).toInt();
    // The literal nulls hold the places of columns the table lacks, so that key, parent, name and
    // text have the same index as in expectedRows.
    const QString columns = level == 1 ? QStringLiteral("identyfikator, null, nazwa1, null")
        : level == 2                   ? QStringLiteral("identyfikator, identyfikatorlisty1, nazwa2, null")
                                       : QStringLiteral("identyfikator, identyfikatorlisty2, nazwa3, tekst");
    platform::Statement s = db->prepare(QStringLiteral("select %1 from %2 order by identyfikator").arg(columns, table));
    Rows rows;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < 4; ++c)
            row << platform::Database::columnValue(s.get(), c);
        rows << row;
    }
    return rows;
}

// Hidden files are included, so a temporary or journal file left behind makes a comparison fail.
// Sorting by name puts wexli.db before wexli.mdb.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A data folder holding only the given wexli.mdb.
struct Folder {
    // The member dir is built before this body runs, so mdbPath() already points into an existing
    // folder.
    explicit Folder(const QByteArray &mdb) { writeFile(mdbPath(), mdb); }
    QString mdbPath() const { return dir.filePath(QStringLiteral("wexli.mdb")); }
    QString dbPath() const { return dir.filePath(QStringLiteral("wexli.db")); }
    // Owns the folder and removes it with its contents when the Folder goes out of scope, so no
    // database passes from one test row to the next.
    QTemporaryDir dir;
};

} // namespace

// Qt Test calls each _data slot first and then runs the slot of the same name once for every row
// it added.
class tst_mdbimport final : public QObject {
    Q_OBJECT

private slots:
    void importsEveryLiveRowUnchanged_data();
    void importsEveryLiveRowUnchanged();
    void newKeysContinueAboveImportedOnes_data();
    void newKeysContinueAboveImportedOnes();
    void decodesJetText_data();
    void decodesJetText();
    void damagedFileWritesNothing_data();
    void damagedFileWritesNothing();
    void brokenChainIsRefusedBeforeItRepeats_data();
    void brokenChainIsRefusedBeforeItRepeats();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void existingDatabaseIsNeverReplaced_data();
    void existingDatabaseIsNeverReplaced();
};

void tst_mdbimport::importsEveryLiveRowUnchanged_data()
{
    QTest::addColumn<QByteArray>("mdb");
    QTest::newRow("as written") << fixture();
    // The same rows are expected as from the untouched file: the moved row has to be found through
    // its pointer, and must not appear a second time from its new place.
    QTest::newRow("a row moved to another place") << movedRowFixture();
}

void tst_mdbimport::importsEveryLiveRowUnchanged()
{
    QFETCH(QByteArray, mdb);
    Folder folder(mdb);
    QList<std::pair<qint64, qint64>> calls;
    // The callback gets the rows done and the total, and its answer decides whether the import
    // goes on; true means continue.
    const auto result = notes::access::importFile(folder.mdbPath(), folder.dbPath(), [&](qint64 done, qint64 total) {
        calls << std::pair(done, total);
        return true;
    });
    QCOMPARE(result.fault, Fault::None);
    QCOMPARE(result.counts.mainSubjects, 3);
    QCOMPARE(result.counts.secondarySubjects, 6);
    QCOMPARE(result.counts.descriptions, 16);
    QCOMPARE(result.counts.orphans, 0);

    for (const QString &table : {QStringLiteral("lista1"), QStringLiteral("lista2"), QStringLiteral("lista3")}) {
        const Rows imported = importedRows(folder.dbPath(), table);
        const Rows expected = expectedRows(table);
        QCOMPARE(imported.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(imported.at(i).at(0).toLongLong(), expected.at(i).at(0).toLongLong());
            // A main subject has no parent, and null reads as 0 on both sides, so the same line
            // serves all three tables.
            QCOMPARE(imported.at(i).at(1).toLongLong(), expected.at(i).at(1).toLongLong());
            QCOMPARE(imported.at(i).at(2).toString(), expected.at(i).at(2).toString());
            // Compared as bytes: QCOMPARE on a 300,000-character text would print it whole.
            QVERIFY2(imported.at(i).at(3).toString().toUtf8() == expected.at(i).at(3).toString().toUtf8(),
                     qPrintable(QStringLiteral("text of %1 %2").arg(table).arg(expected.at(i).at(0).toLongLong())));
        }
        // Deleted rows can still have their bytes in the file, so a reader that ignores the
        // deletion marks would bring these keys back.
        for (qint64 key : deletedKeys(table))
            QVERIFY(std::none_of(imported.begin(), imported.end(),
                                 [key](const QVariantList &r) { return r.at(0).toLongLong() == key; }));
    }

    // The source must come through byte for byte the same.
    QCOMPARE(readFile(folder.mdbPath()), mdb);
    QCOMPARE(entries(folder.dir.path()), QStringList({QStringLiteral("wexli.db"), QStringLiteral("wexli.mdb")}));
    // The database holds private notes, so the group and others may not read it. A file created
    // with the common mode 0644 would fail here.
    QCOMPARE(QFileInfo(folder.dbPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup),
             QFile::Permissions());
    QVERIFY(!calls.isEmpty());
    // 3 main subjects, 6 secondary subjects and 16 descriptions make 25.
    QCOMPARE(calls.last(), std::pair(qint64(25), qint64(25)));
    // Pairs compare by the done count first, so progress may repeat a number, as it can during a
    // long text, but may not go back.
    QVERIFY(std::is_sorted(calls.begin(), calls.end()));
}

void tst_mdbimport::newKeysContinueAboveImportedOnes_data()
{
    QTest::addColumn<QByteArray>("mdb");
    QTest::addColumn<int>("orphans");
    QTest::addColumn<qint64>("mainKey");
    QTest::addColumn<qint64>("secondaryKey");
    QTest::addColumn<qint64>("descriptionKey");

    // The next keys are 5, 9 and 21 although only 3, 6 and 16 rows are live: a key once given out
    // is not used again after its row is deleted.
    QTest::newRow("as written") << fixture() << 0 << qint64(5) << qint64(9) << qint64(21);
    // Access counted to 9 before the last main subjects were deleted.
    QTest::newRow("Access counter above the last row")
        << patched({{24 * page + 20, le32(4), le32(9)}}) << 0 << qint64(10) << qint64(9) << qint64(21);
    // "Projekt Wexli" names main subject 7, which is not there.
    QTest::newRow("secondary subject of a missing main subject")
        << patched({{35 * page + 4035, le32(3), le32(7)}}) << 1 << qint64(8) << qint64(9) << qint64(21);
    // "ASCII" names secondary subject 30, never given out.
    QTest::newRow("description of a missing secondary subject")
        << patched({{37 * page + 2777, le32(1), le32(30)}}) << 1 << qint64(5) << qint64(31) << qint64(21);
}

// The next key must lie above the counter stored by Access and above any key an orphan names. With
// the counter at 9 the new main subject gets 10. With a secondary subject naming the missing main
// subject 7 it gets 8, since a new subject with key 7 would silently take over that orphan.
void tst_mdbimport::newKeysContinueAboveImportedOnes()
{
    QFETCH(QByteArray, mdb);
    QFETCH(int, orphans);
    QFETCH(qint64, mainKey);
    QFETCH(qint64, secondaryKey);
    QFETCH(qint64, descriptionKey);
    Folder folder(mdb);
    const auto result = notes::access::importFile(folder.mdbPath(), folder.dbPath());
    QCOMPARE(result.fault, Fault::None);
    QCOMPARE(result.counts.orphans, orphans);
    // Written in the current layout, so no upgrade follows.
    QCOMPARE(platform::inspectSqliteFile(folder.dbPath()).userVersion, quint32(notes::schemaVersion));

    // Added the way the outline adds entries.
    auto db = notes::openNotesDatabase(folder.dbPath());
    // The cursor works on the raw pointer, so db is declared before it and is destroyed after it.
    platform::Cursor notka(db.get());
    notka.setRecordSource(notes::Query::mainSubjects);
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("nazwa1"), QStringLiteral("nowy"));
    notka.update();
    // After update() the cursor stands on the new row, and field 0 holds the key the database gave
    // it.
    QCOMPARE(notka.field(0).toLongLong(), mainKey);
    notka.refresh();
    notka.moveFirst();
    // Steps from the first row to the last: with four rows, three steps. The new subject has to be
    // listed at the end.
    notka.move(notka.recordCount() - 1);
    QCOMPARE(notka.field(1).toString(), QStringLiteral("nowy"));

    // The key just checked becomes the parent at the next level, so the three additions form one
    // branch. A wrong key stops the test before the next level uses it.
    notka.setRecordSource(notes::Query::withKey(notes::Query::secondaryJoined, mainKey));
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("IdentyfikatorListy1"), mainKey);
    notka.setField(QStringLiteral("nazwa2"), QStringLiteral("nowy"));
    notka.update();
    QCOMPARE(notka.field(0).toLongLong(), secondaryKey);

    notka.setRecordSource(notes::Query::withKey(notes::Query::descriptionsJoined, secondaryKey));
    notka.refresh();
    notka.addNew();
    notka.setField(QStringLiteral("IdentyfikatorListy2"), secondaryKey);
    notka.setField(QStringLiteral("nazwa3"), QStringLiteral("nowy"));
    notka.setField(QStringLiteral("Tekst"), QString());
    notka.update();
    QCOMPARE(notka.field(0).toLongLong(), descriptionKey);
}

void tst_mdbimport::decodesJetText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("text");

    // Without a header the bytes are pairs, low byte first: 41 01 is U+0141, the letter Ł.
    QTest::newRow("two bytes a character") << QByteArray::fromHex("4101f30064007a01") << true << QStringLiteral("Łódź");
    QTest::newRow("empty") << QByteArray() << true << QString();
    // The bytes ff fe announce one byte a character, so e9 stands for é.
    QTest::newRow("compressed") << QByteArray::fromHex("fffe436166e90d0a78") << true << QStringLiteral("Café\r\nx");
    QTest::newRow("compressed, header only") << QByteArray::fromHex("fffe") << true << QString();
    // After the header, 61 is a. A zero byte switches to pairs, 05 01 and 42 01 giving ą and ł,
    // and the next zero byte switches back for b and c.
    QTest::newRow("compressed with a run of two-byte characters")
        << QByteArray::fromHex("fffe610005014201006263") << true << QStringLiteral("aąłbc");
    // The run of pairs may last to the end; no closing zero byte is needed.
    QTest::newRow("compressed, ends in a two-byte run")
        << QByteArray::fromHex("fffe0005017a01") << true << QStringLiteral("ąź");
    // Three bytes without a header cannot be split into pairs. The result is no value at all, not
    // the part that could be read.
    QTest::newRow("odd byte count") << QByteArray::fromHex("410042") << false << QString();
    QTest::newRow("compressed, half a character at the end") << QByteArray::fromHex("fffe610005") << false << QString();
}

void tst_mdbimport::decodesJetText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QFETCH(QString, text);
    const std::optional<QString> decoded = notes::access::decodeText(bytes);
    QCOMPARE(decoded.has_value(), whole);
    // The optional is read only where a text is expected, and the comparison above has already
    // made sure that it holds one.
    if (whole)
        QCOMPARE(*decoded, text);
}

void tst_mdbimport::damagedFileWritesNothing_data()
{
    QTest::addColumn<QByteArray>("mdb");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("key"); // -1: none named

    const QByteArray good = fixture();
    QTest::newRow("empty file") << QByteArray() << Fault::CutShort << QString() << qint64(-1);
    QTest::newRow("cut in the first bytes") << good.left(16) << Fault::CutShort << QString() << qint64(-1);
    QTest::newRow("cut inside the first page") << good.left(2000) << Fault::CutShort << QString() << qint64(-1);
    // 500000 bytes are 122 pages and 288 bytes, so the size alone shows the cut. The next rows cut
    // at page borders, where the loss is noticed only when a page is needed.
    QTest::newRow("cut inside a page") << good.left(500000) << Fault::CutShort << QString() << qint64(-1);
    QTest::newRow("cut before the catalogue's pages")
        << good.left(4 * page) << Fault::CutShort << QString() << qint64(-1);
    // The catalogue is still there, so the fault can name the table being read. In the row before,
    // no table was known yet.
    QTest::newRow("cut before the outline's pages")
        << good.left(30 * page) << Fault::CutShort << QStringLiteral("lista1") << qint64(-1);
    QTest::newRow("cut inside a long text")
        << good.left(200 * page) << Fault::ValueNotWhole << QStringLiteral("lista3") << qint64(19);
    // Random from the first byte, the file is not recognised as Access. With the good first page
    // kept, as in the next row, it is recognised and then found damaged.
    QTest::newRow("random bytes") << randomBytes(good.size(), 7) << Fault::NotAccess << QString() << qint64(-1);
    QTest::newRow("random bytes after a good first page")
        << good.left(page) + randomBytes(good.size() - page, 11) << Fault::Damaged << QString() << qint64(-1);
    // 16 bytes of signature and 4080 zeros make one full page, so the file is refused for what it
    // holds and not for its length.
    QTest::newRow("an SQLite file") << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0') << Fault::NotAccess
                                    << QString() << qint64(-1);
    QTest::newRow("Access 97") << patched({{0x14, "\x01", QByteArray(1, '\0')}}) << Fault::OldVersion << QString()
                               << qint64(-1);
    // The pointer to the next piece, page 101 row 0, becomes zero, so the chain ends before the
    // text is whole.
    QTest::newRow("chain of a long text broken") << patched({{100 * page + 20, le32((101 << 8) | 0), le32(0)}})
                                                 << Fault::ValueNotWhole << QStringLiteral("lista3") << qint64(19);
    QTest::newRow("chain of a long text comes back to an earlier piece")
        << readFile(dataPath(QStringLiteral("access-memo-cycle.mdb"))) << Fault::ValueNotWhole
        << QStringLiteral("lista3") << qint64(15);
    QTest::newRow("long text longer than the file") << patched({{37 * page + 3070, le32(140000), le32(0x3fffffff)}})
                                                    << Fault::ValueNotWhole << QStringLiteral("lista3") << qint64(15);
    // The six rows are untouched and only the count in the table's definition rises to 7, as it
    // would look if a row had been lost.
    QTest::newRow("table counts a row more than it holds")
        << patched({{27 * page + 16, le32(6), le32(7)}}) << Fault::RowCount << QStringLiteral("lista2") << qint64(-1);
    // Names are stored two bytes a character, so offset 10 is the sixth letter and lista3 becomes
    // listaX. In the next row offset 4 is the third letter, and tekst becomes texst.
    QTest::newRow("table missing") << patched({{14 * page + 2299 + 10, QByteArray("3\0", 2), QByteArray("X\0", 2)}})
                                   << Fault::MissingTable << QStringLiteral("lista3") << qint64(-1);
    QTest::newRow("column missing") << patched({{30 * page + 259 + 4, QByteArray("k\0", 2), QByteArray("x\0", 2)}})
                                    << Fault::MissingColumn << QStringLiteral("lista3") << qint64(-1);
    // The key of the row holding 3 becomes 1, which another row of lista1 already has.
    QTest::newRow("key twice") << patched({{33 * page + 0xfb5 + 2, le32(3), le32(1)}}) << Fault::DuplicateKey
                               << QStringLiteral("lista1") << qint64(1);
}

void tst_mdbimport::damagedFileWritesNothing()
{
    QFETCH(QByteArray, mdb);
    QFETCH(Fault, fault);
    QFETCH(QString, table);
    QFETCH(qint64, key);
    Folder folder(mdb);

    const auto result = notes::access::importFile(folder.mdbPath(), folder.dbPath());
    QCOMPARE(result.fault, fault);
    QCOMPARE(result.table, table);
    // A result without a key is compared as -1, the mark used in the rows above.
    QCOMPARE(result.key.value_or(-1), key);
    // Neither the database nor a half-written helper file may remain.
    QCOMPARE(entries(folder.dir.path()), QStringList(QStringLiteral("wexli.mdb")));
    QCOMPARE(readFile(folder.mdbPath()), mdb);
}

// A chain of pieces that loops, with the declared length it has or with the
// largest one a header can hold: refused at the piece that comes again, or
// before the first piece, with no text of repeated pieces in memory.
void tst_mdbimport::brokenChainIsRefusedBeforeItRepeats_data()
{
    QTest::addColumn<QByteArray>("mdb");
    QTest::addColumn<QString>("why");
    const QByteArray cycle = readFile(dataPath(QStringLiteral("access-memo-cycle.mdb")));
    QTest::newRow("loop") << cycle << QStringLiteral("page 40 row 0 comes twice in the chain");
    QByteArray endless = cycle;
    // Only the declared length changes. It is checked against the file size before the chain is
    // followed, so the loop is not reached and the reason given is a different one.
    endless.replace(37 * page + 3070, 4, le32(0x3fffffff));
    QTest::newRow("loop with the largest length")
        << endless << QStringLiteral("declared length 1073741823 exceeds the file");
}

void tst_mdbimport::brokenChainIsRefusedBeforeItRepeats()
{
    QFETCH(QByteArray, mdb);
    QFETCH(QString, why);
    Folder folder(mdb);
    int calls = 0;
    const auto result = notes::access::importFile(folder.mdbPath(), folder.dbPath(), [&](qint64, qint64) {
        ++calls;
        return true;
    });
    QCOMPARE(result.fault, Fault::ValueNotWhole);
    QCOMPARE(result.table, QStringLiteral("lista3"));
    QCOMPARE(result.column, QStringLiteral("tekst"));
    QCOMPARE(result.key.value_or(-1), qint64(15));
    QCOMPARE(result.detail, why);
    // The rows before description 15 and no more than a few pieces of it.
    QVERIFY2(calls < 40, qPrintable(QString::number(calls)));
    QCOMPARE(entries(folder.dir.path()), QStringList(QStringLiteral("wexli.mdb")));
}

void tst_mdbimport::cancelWritesNothing_data()
{
    QTest::addColumn<int>("cancelAt"); // the call that answers no; 0 for the last one
    QTest::newRow("before the first row") << 1;
    QTest::newRow("inside a long text") << 24;
    QTest::newRow("at the last row") << 0;
}

// The callback says no at call number cancelAt. For the last call that number is not known
// beforehand, so a full import is run first to count the calls.
void tst_mdbimport::cancelWritesNothing()
{
    QFETCH(int, cancelAt);
    Folder folder(fixture());
    int calls = 0;
    if (cancelAt == 0) {
        // The counting run writes to another folder, because a wexli.db left in the tested one
        // would make the second import stop with TargetExists.
        QTemporaryDir counting;
        notes::access::importFile(folder.mdbPath(), QDir(counting.path()).filePath(QStringLiteral("wexli.db")),
                                  [&](qint64, qint64) {
                                      ++cancelAt;
                                      return true;
                                  });
        QVERIFY(cancelAt > 26); // rows and the pieces of the long texts
    }
    // Call number cancelAt is the first to answer false: with 24, calls 1 to 23 answer true.
    const auto result = notes::access::importFile(folder.mdbPath(), folder.dbPath(),
                                                  [&](qint64, qint64) { return ++calls < cancelAt; });
    // Equal counts show that the import stopped at the refusal and did not ask again.
    QCOMPARE(calls, cancelAt);
    // A refusal at the very last call still counts, even though the rows have been read by then.
    QCOMPARE(result.fault, Fault::Cancelled);
    QCOMPARE(entries(folder.dir.path()), QStringList(QStringLiteral("wexli.mdb")));
}

void tst_mdbimport::existingDatabaseIsNeverReplaced_data()
{
    QTest::addColumn<bool>("beforeStart");
    QTest::newRow("there before the import") << true;
    QTest::newRow("appearing while it runs") << false;
}

void tst_mdbimport::existingDatabaseIsNeverReplaced()
{
    QFETCH(bool, beforeStart);
    Folder folder(fixture());
    // Not a database, so any write by the importer would show in the comparison below.
    const QByteArray theirs("not ours to replace");
    if (beforeStart)
        writeFile(folder.dbPath(), theirs);
    const auto result = notes::access::importFile(folder.mdbPath(), folder.dbPath(), [&](qint64 done, qint64 total) {
        // The file appears at the final progress report, after a check made at the start would
        // have passed. The importer therefore has to put its result in place after that report, in
        // a way that fails if the name is taken. The exists() test keeps this from overwriting a
        // file that is already there.
        if (done == total && !QFileInfo::exists(folder.dbPath()))
            writeFile(folder.dbPath(), theirs);
        return true;
    });
    QCOMPARE(result.fault, Fault::TargetExists);
    QCOMPARE(readFile(folder.dbPath()), theirs);
    // The importer's own unfinished file must be gone as well, leaving just these two.
    QCOMPARE(entries(folder.dir.path()), QStringList({QStringLiteral("wexli.db"), QStringLiteral("wexli.mdb")}));
}

// Makes a main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_mdbimport)
#include "tst_mdbimport.moc"
