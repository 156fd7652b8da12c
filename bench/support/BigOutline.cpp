/*
 * Writes a notes file of a chosen shape, with numbered subjects and descriptions whose notes are
 * filled up to a given size. makeOutline() has the schema created first, then inserts through its
 * own connection, passing each new row id down as the parent of the next level. An SQLite error
 * caught by check() ends the process.
 */
#include "support/BigOutline.h"

#include "notes/Schema.h"

#include <QFile>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "outline generator: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Repeats a numbered sentence until noteBytes is reached, then cuts the excess. The length so far
// picks the separator: a plain note 1 grows through 8, 31, 54 and 77 bytes, and as 77 divides by
// 7, the next sentence ends in CR LF.
QByteArray noteText(int n, const OutlineShape &shape)
{
    const QByteArray unit = shape.polish ? QByteArray("Zażółć gęślą jaźń, notatka numer ") : QByteArray("A plain note, number ");
    QByteArray text = "opis " + QByteArray::number(n) + "\r\n";
    while (text.size() < shape.noteBytes)
        text += unit + QByteArray::number(n) + (text.size() % 7 == 0 ? "\r\n" : " ");
    text.truncate(shape.noteBytes);
    // Never cut a UTF-8 sequence in two.
    while (!text.isEmpty() && (uchar(text.back()) & 0xC0) == 0x80)
        text.chop(1);
    // The loop above dropped trailing continuation bytes, so a lead byte left at the end has lost
    // its letter. A note can therefore end slightly short of noteBytes.
    if (!text.isEmpty() && uchar(text.back()) >= 0xC0)
        text.chop(1);
    return text;
}

} // namespace

void makeOutline(const QString &path, const OutlineShape &shape)
{
    QFile::remove(path);
    // SQLite could roll a leftover journal back into the new file.
    QFile::remove(path + QStringLiteral("-journal"));
    notes::openNotesDatabase(path); // creates the schema

    sqlite3 *db = nullptr;
    check(db, sqlite3_open(QFile::encodeName(path).constData(), &db));
    check(db, sqlite3_exec(db, "pragma journal_mode = off; pragma synchronous = off; begin", nullptr, nullptr, nullptr));
    sqlite3_stmt *one = nullptr, *two = nullptr, *three = nullptr;
    check(db, sqlite3_prepare_v2(db, "insert into lista1 (nazwa1) values (?)", -1, &one, nullptr));
    check(db, sqlite3_prepare_v2(db, "insert into lista2 (identyfikatorlisty1, nazwa2) values (?, ?)", -1, &two, nullptr));
    check(db, sqlite3_prepare_v2(db, "insert into lista3 (identyfikatorlisty2, nazwa3, tekst) values (?, ?, ?)", -1,
                                 &three, nullptr));
    const QByteArray mainName = shape.polish ? "Temat główny " : "Main subject ";
    const QByteArray secondaryName = shape.polish ? "Podtemat źródłowy " : "Secondary subject ";
    const QByteArray descriptionName = shape.polish ? "Opis łąki " : "Description ";
    int description = 0;
    for (int m = 1; m <= shape.mains; ++m) {
        const QByteArray name = mainName + QByteArray::number(m);
        sqlite3_bind_text(one, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        check(db, sqlite3_step(one));
        sqlite3_reset(one);
        // Read before the next insert on this connection replaces it.
        const sqlite3_int64 mainId = sqlite3_last_insert_rowid(db);
        for (int s = 1; s <= shape.secondaries; ++s) {
            const QByteArray name2 = secondaryName + QByteArray::number(m) + '.' + QByteArray::number(s);
            sqlite3_bind_int64(two, 1, mainId);
            sqlite3_bind_text(two, 2, name2.constData(), int(name2.size()), SQLITE_TRANSIENT);
            check(db, sqlite3_step(two));
            sqlite3_reset(two);
            const sqlite3_int64 secondaryId = sqlite3_last_insert_rowid(db);
            for (int d = 1; d <= shape.descriptions; ++d) {
                // Runs on through the whole file: 2 mains of 3 secondaries with 4 descriptions
                // each end at 24.
                ++description;
                const QByteArray name3 = descriptionName + QByteArray::number(description);
                const QByteArray text = noteText(description, shape);
                sqlite3_bind_int64(three, 1, secondaryId);
                sqlite3_bind_text(three, 2, name3.constData(), int(name3.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(three, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                check(db, sqlite3_step(three));
                sqlite3_reset(three);
            }
        }
    }
    // Statements go first, because sqlite3_close() refuses a connection that still has some.
    sqlite3_finalize(one);
    sqlite3_finalize(two);
    sqlite3_finalize(three);
    check(db, sqlite3_exec(db, "commit", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

} // namespace bench
