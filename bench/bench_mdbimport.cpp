// SPDX-License-Identifier: GPL-3.0-or-later
// The Access import of the test outline (25 rows, 370,000 characters of
// text on 223 pages) against the floor of reading the file's bytes and
// inserting the same rows into a fresh notes database.

#include "support/BenchSupport.h"

#include "core/notes/MdbImport.h"
#include "core/notes/Schema.h"
#include "core/platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

// Times two ways of filling a notes database and reports the median of one against the other. The
// import runs first, because the rows the floor inserts are read back from the database that the
// last import wrote. That reading happens between the two measurements, so neither time includes
// it. A failed import or an unreadable fixture ends the program instead of giving a figure.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The path starts from this source file's place as the compiler was given it, so the fixture
    // is looked for in the source tree, not beside the program.
    const QString mdb =
        QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../tests/data/access-outline.mdb"));
    if (!QFileInfo::exists(mdb)) {
        std::fprintf(stderr, "fixture not found: %s\n", qPrintable(mdb));
        return 1;
    }
    constexpr int runs = 15;
    // Shared by both measurements and never reset, so no two runs use the same file name.
    int run = 0;
    QTemporaryDir dir;

    QString reference;
    const double program = bench::medianMs(runs, [&] {
        const QString db = dir.filePath(QStringLiteral("import-%1.db").arg(run++));
        if (!notes::access::importFile(mdb, db).ok())
            qFatal("import failed");
        reference = db;
    });

    // The rows as the import wrote them, to insert again.
    struct Row {
        // Index from 0 to 2 into both selects and inserts: a row of lista2 carries 1 and goes back
        // through inserts[1].
        int table;
        qint64 key, parent;
        QByteArray name, text;
    };
    std::vector<Row> rows;
    {
        auto db = platform::Database::open(reference, false);
        // The constants 0 and '' stand in for columns a table lacks, so one loop can read four
        // columns from each.
        const char *selects[3] = {"select identyfikator, 0, nazwa1, '' from lista1",
                                  "select identyfikator, identyfikatorlisty1, nazwa2, '' from lista2",
                                  "select identyfikator, identyfikatorlisty2, nazwa3, tekst from lista3"};
        for (int t = 0; t < 3; ++t) {
            platform::Statement s = db->prepare(QString::fromLatin1(selects[t]));
            // The byte arrays copy the text, since SQLite's pointers last only until the next
            // step.
            while (sqlite3_step(s.get()) == SQLITE_ROW)
                rows.push_back({t, sqlite3_column_int64(s.get(), 0), sqlite3_column_int64(s.get(), 1),
                                QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 2))),
                                QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 3)))});
        }
    }

    const double floor = bench::medianMs(runs, [&] {
        QFile file(mdb);
        if (!file.open(QIODevice::ReadOnly) || file.readAll().isEmpty())
            qFatal("cannot read the fixture");
        auto db = platform::Database::open(dir.filePath(QStringLiteral("floor-%1.db").arg(run++)));
        sqlite3_exec(db->handle(), "pragma journal_mode = off", nullptr, nullptr, nullptr);
        notes::createSchema(db->handle());
        // One transaction around all the inserts; without it each row would be committed
        // separately and raise the floor.
        sqlite3_exec(db->handle(), "begin", nullptr, nullptr, nullptr);
        const char *inserts[3] = {
            "insert into lista1 (identyfikator, nazwa1) values (?1, ?3)",
            "insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values (?1, ?2, ?3)",
            "insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values (?1, ?2, ?3, ?4)"};
        for (const Row &r : rows) {
            platform::Statement s = db->prepare(QString::fromLatin1(inserts[r.table]));
            sqlite3_bind_int64(s.get(), 1, r.key);
            sqlite3_bind_int64(s.get(), 2, r.parent);
            // SQLITE_STATIC makes SQLite use the bytes in place, so rows must stay unchanged while
            // the statement runs.
            sqlite3_bind_text(s.get(), 3, r.name.constData(), int(r.name.size()), SQLITE_STATIC);
            sqlite3_bind_text(s.get(), 4, r.text.constData(), int(r.text.size()), SQLITE_STATIC);
            sqlite3_step(s.get());
        }
        sqlite3_exec(db->handle(), "commit", nullptr, nullptr, nullptr);
    });

    bench::report("import of the test outline (223 pages)", program, floor);
    return 0;
}
