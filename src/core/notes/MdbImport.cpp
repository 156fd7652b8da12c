// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/MdbImport.h"

#include "core/notes/JetPages.h"
#include "core/notes/Schema.h"
#include "core/platform/Database.h"
#include "core/platform/Publish.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace notes::access {

namespace {

// Owner-only temporary notes database beside the target; removed unless it
// becomes the target.
class Writer final {
public:
    explicit Writer(const QString &dbPath);
    ~Writer();
    void insert(int level, const Row &row);
    Counts finish(const std::array<qint64, 3> &counters);
    void publish();

private:
    void exec(const char *sql);
    [[noreturn]] void sqlFailed();

    QString m_target;
    QTemporaryFile m_file;
    // Null once publish has closed it; the destructor's SQLite calls accept null.
    sqlite3 *m_db = nullptr;
    // Indexed by level, 0 to 2, in the same order as levels and the counters.
    std::array<sqlite3_stmt *, 3> m_insert = {};
    // insert counts the rows stored; orphans stays 0 until finish works it out.
    Counts m_counts;
};

// The temporary file's name beside the target: the target's name, this
// suffix and six characters that QTemporaryFile picks.
const QString temporarySuffix = QStringLiteral(".import-");
// Shared by the file template and removeLeftovers, so both agree on which names an import can have
// made.
constexpr int temporaryRandom = 6;

// Leaves the schema made, a transaction open and the three inserts ready. After the inserts,
// finish must run before publish: it commits, and publish closes the connection.
Writer::Writer(const QString &dbPath) : m_target(dbPath)
{
    const QFileInfo target(dbPath);
    // For a target a.db the template is a.db.import-XXXXXX in the same folder, so the finished
    // file need not cross to another volume.
    m_file.setFileTemplate(target.absoluteDir().filePath(target.fileName() + temporarySuffix
                                                         + QString(temporaryRandom, QLatin1Char('X'))));
    if (!m_file.open())
        fail(Fault::WriteFailed, {}, m_file.errorString());
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Closing gives up the handle but keeps the file and its automatic removal. SQLite then opens
    // the empty file by name; without the create flag it would not make a missing one.
    m_file.close();
    if (sqlite3_open_v2(QFile::encodeName(m_file.fileName()).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK)
        sqlFailed();
    // The file is thrown away on any failure, so it needs no journal.
    exec("pragma journal_mode = off");
    // importFile catches Failure and not DbError, so the error is translated here.
    try {
        createSchema(m_db);
    } catch (const platform::DbError &e) {
        fail(Fault::WriteFailed, {}, e.message());
    }
    exec("begin");
    const char *sql[3] = {
        "insert into lista1 (identyfikator, nazwa1) values (?1, ?3)",
        "insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values (?1, ?2, ?3)",
        "insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values (?1, ?2, ?3, ?4)",
    };
    for (int i = 0; i < 3; ++i)
        if (sqlite3_prepare_v2(m_db, sql[i], -1, &m_insert[i], nullptr) != SQLITE_OK)
            sqlFailed();
}

Writer::~Writer()
{
    for (sqlite3_stmt *s : m_insert)
        sqlite3_finalize(s);
    // Closing with the transaction open rolls it back and removes the journal.
    sqlite3_close_v2(m_db);
}

void Writer::sqlFailed()
{
    // SQLite leaves the handle null when it has no memory for the connection, and then there is no
    // message to ask for.
    fail(Fault::WriteFailed, {}, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory"));
}

void Writer::exec(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlFailed();
}

void Writer::insert(int level, const Row &row)
{
    sqlite3_stmt *s = m_insert[level];
    // SQLITE_STATIC makes SQLite use these bytes without copying them, so both arrays must outlive
    // the step. The bindings are cleared before the arrays go.
    const QByteArray name = row.name.toUtf8();
    const QByteArray text = row.text.toUtf8();
    sqlite3_reset(s);
    // Parameters ?1 to ?4 mean the same in all three statements, so one set of binds serves every
    // level. The main subjects ignore ?2, and the upper two levels have no ?4, so that bind has no
    // effect there.
    sqlite3_bind_int64(s, 1, row.key);
    sqlite3_bind_int64(s, 2, row.parent);
    sqlite3_bind_text64(s, 3, name.constData(), sqlite3_uint64(name.size()), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(s, 4, text.constData(), sqlite3_uint64(text.size()), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(s);
    // The plain result code may say no more than "constraint"; the extended one tells a repeated
    // key from other refusals. It is taken at once because later calls on the connection can
    // replace it.
    const int extended = sqlite3_extended_errcode(m_db);
    sqlite3_clear_bindings(s);
    if (extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
        Failure f = failure(Fault::DuplicateKey, QString::fromLatin1(levels[level].table));
        f.result.key = row.key;
        throw f;
    }
    if (rc != SQLITE_DONE)
        sqlFailed();
    int *counts[3] = {&m_counts.mainSubjects, &m_counts.secondarySubjects, &m_counts.descriptions};
    ++*counts[level];
}

Counts Writer::finish(const std::array<qint64, 3> &counters)
{
    // The next key of a level lies above its rows, above the key Access last
    // generated, and above every key the level below names, so that no new
    // entry can adopt the children of a missing one.
    const char *raise[3] = {
        "select max(coalesce((select max(identyfikator) from lista1), 0), ?1,"
        " coalesce((select max(identyfikatorlisty1) from lista2), 0))",
        "select max(coalesce((select max(identyfikator) from lista2), 0), ?1,"
        " coalesce((select max(identyfikatorlisty2) from lista3), 0))",
        "select max(coalesce((select max(identyfikator) from lista3), 0), ?1)",
    };
    // With main keys up to 7, an Access counter of 12 and a secondary subject naming parent 15,
    // seq becomes 15 and the next main subject gets 16.
    for (int i = 0; i < 3; ++i) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, raise[i], -1, &s, nullptr) != SQLITE_OK)
            sqlFailed();
        const platform::Statement owned(s);
        sqlite3_bind_int64(s, 1, counters[i]);
        if (sqlite3_step(s) != SQLITE_ROW)
            sqlFailed();
        const qint64 seq = sqlite3_column_int64(s, 0);
        // The zeros in the queries make 0 the lowest result: no positive key is known, so the
        // sequence stays as it is.
        if (seq <= 0)
            continue;
        const QByteArray table(levels[i].table);
        const QByteArray update =
            "update sqlite_sequence set seq = " + QByteArray::number(seq) + " where name = '" + table + "'";
        exec(update.constData());
        // A level that received no rows may have no sqlite_sequence row to update. Inserting one
        // lets an emptied table with a counter of 12 still go on at 13.
        if (sqlite3_changes(m_db) == 0) {
            const QByteArray insert =
                "insert into sqlite_sequence (name, seq) values ('" + table + "', " + QByteArray::number(seq) + ")";
            exec(insert.constData());
        }
    }

    sqlite3_stmt *s = nullptr;
    // Counts rows whose direct parent is missing, not every hidden entry: a description under an
    // orphaned secondary subject has its parent and is not counted.
    if (sqlite3_prepare_v2(m_db,
                           "select (select count(*) from lista2 where identyfikatorlisty1 not in"
                           " (select identyfikator from lista1))"
                           " + (select count(*) from lista3 where identyfikatorlisty2 not in"
                           " (select identyfikator from lista2))",
                           -1, &s, nullptr)
        != SQLITE_OK)
        sqlFailed();
    {
        const platform::Statement owned(s);
        if (sqlite3_step(s) != SQLITE_ROW)
            sqlFailed();
        m_counts.orphans = sqlite3_column_int(s, 0);
    }
    exec("commit");
    return m_counts;
}

// Moves the finished file to the target unless something is there already.
void Writer::publish()
{
    // sqlite3_close refuses while statements are open, so they go first. Setting each to null
    // keeps the destructor from finalizing it twice.
    for (sqlite3_stmt *&s : m_insert) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    if (sqlite3_close(m_db) != SQLITE_OK)
        sqlFailed();
    m_db = nullptr;

    const platform::Publication p = platform::publishNew(m_file.fileName(), m_target);
    if (p.outcome == platform::Publication::Outcome::TargetExists)
        fail(Fault::TargetExists);
    if (p.outcome != platform::Publication::Outcome::Published)
        fail(Fault::WriteFailed, {}, p.error);
    // Until here a failure leaves automatic removal on, so the temporary file disappears with the
    // Writer.
    m_file.setAutoRemove(false);
}

} // namespace

int removeLeftovers(const QString &dbPath)
{
    const QFileInfo target(dbPath);
    const QDir folder = target.absoluteDir();
    const QString prefix = target.fileName() + temporarySuffix;
    int removed = 0;
    // The wildcard only narrows the list. It also lets through a.db.import-abc123-wal, whose
    // ending of 10 characters then fails the length test.
    for (const QFileInfo &file : folder.entryInfoList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        const QString random = file.fileName().mid(prefix.size());
        const bool ours = random.size() == temporaryRandom && std::all_of(random.begin(), random.end(), [](QChar c) {
                              return c.isLetterOrNumber() && c.unicode() < 0x80;
                          });
        // A link of that name is not a file the import made, nor one that
        // is not the folder owner's.
        if (ours && !file.isSymLink() && file.ownerId() == QFileInfo(folder.path()).ownerId()
            && QFile::remove(file.filePath()))
            ++removed;
    }
    return removed;
}

// The steps below report trouble by throwing Failure, which becomes the returned Result here.
// Unwinding destroys the Writer before the handler runs, so its temporary file is already given up
// by then.
Result importFile(const QString &mdbPath, const QString &dbPath, const Progress &progress)
{
    try {
        // Spares the work when the target is already there; publish decides again at the end,
        // since one may appear meanwhile.
        if (QFileInfo::exists(dbPath))
            fail(Fault::TargetExists);
        Reader reader(mdbPath, progress);
        std::array<Table, 3> tables;
        qint64 total = 0;
        // All three tables are looked up and counted before the Writer exists, so a missing table
        // or column ends the import before a temporary file is made.
        for (int i = 0; i < 3; ++i) {
            tables[i] = reader.table(levels[i]);
            total += reader.rowCount(tables[i]);
        }
        reader.setTotal(total);
        reader.step();

        Writer writer(dbPath);
        for (int i = 0; i < 3; ++i)
            reader.readRows(tables[i], [&](const Row &row) { writer.insert(i, row); });
        Result result;
        // The counters go in level order, as finish pairs them with levels by index.
        result.counts = writer.finish({tables[0].counter, tables[1].counter, tables[2].counter});
        writer.publish();
        return result;
    } catch (const Failure &f) {
        return f.result;
    } catch (const std::bad_alloc &) {
        // Running out of memory is reported as WriteFailed even when it happened while reading.
        Result r;
        r.fault = Fault::WriteFailed;
        r.detail = QStringLiteral("out of memory");
        return r;
    }
}

} // namespace notes::access
