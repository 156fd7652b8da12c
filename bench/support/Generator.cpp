// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Generator.h"

#include "core/notes/Schema.h"
#include "core/platform/Database.h"

#include <QStringList>

#include <sqlite3.h>

namespace bench {

namespace {

// Fills a notes database with invented subjects and notes that depend only on the given shape, so
// equal shapes give equal names and texts. generateOutline walks three nested levels, and the key
// returned by a parent's insert is bound into the rows below it. Names and note texts draw their
// words from the lists here by a number wrapped to the list's length. A failed insert throws
// through check, before the commit is reached.
const char *const polishWords[] = {"zażółć",  "gęślą",  "jaźń",      "notatka", "spotkanie", "łódź",   "źdźbło",
                                   "środa",   "wtorek", "ćwiczenie", "żółw",    "pszczoła",  "dąb",    "ogród",
                                   "kuchnia", "plan",   "budżet",    "zakupy",  "telefon",   "piątek", "świeca"};
const char *const asciiWords[] = {"note",  "meeting", "plan",   "budget", "garden", "kitchen", "monday",
                                  "phone", "letter",  "travel", "market", "coffee", "window",  "river"};

template <size_t N>
QByteArray word(const char *const (&words)[N], int i)
{
    return QByteArray(words[size_t(i) % N]);
}

QByteArray pick(bool polish, int i)
{
    return polish ? word(polishWords, i) : word(asciiWords, i);
}

// A step that ends well reports SQLITE_DONE or SQLITE_ROW, not SQLITE_OK, so all three pass.
void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw platform::DbError::fromEngine(db, rc, platform::DbError::Action::Write);
}

// Owns one prepared statement, reused for row after row. A failed prepare leaves stmt null, so
// nothing leaks when the constructor throws.
struct Insert {
    sqlite3 *db;
    sqlite3_stmt *stmt = nullptr;
    Insert(sqlite3 *d, const char *sql) : db(d) { check(db, sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr)); }
    ~Insert() { sqlite3_finalize(stmt); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;
    qint64 run()
    {
        check(db, sqlite3_step(stmt));
        sqlite3_reset(stmt);
        // A reset keeps the bound values; clearing them stops one row's data from reaching the
        // next.
        sqlite3_clear_bindings(stmt);
        return sqlite3_last_insert_rowid(db);
    }
};

// SQLITE_TRANSIENT makes SQLite copy the bytes, since callers pass temporaries that are gone
// before run() steps the statement.
void bindText(sqlite3_stmt *stmt, int index, const QByteArray &text)
{
    sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The last number chooses the word, so path must not be empty: {2, 3} with "Topic" and ASCII words
// gives "Topic budget 2.3".
QByteArray name(const char *kind, bool polish, const QList<int> &path)
{
    QStringList numbers;
    for (int n : path)
        numbers << QString::number(n);
    return QByteArray(kind) + ' ' + pick(polish, path.last()) + ' ' + numbers.join(QLatin1Char('.')).toUtf8();
}

} // namespace

QByteArray noteText(int bytes, bool polish, int seed)
{
    QByteArray text;
    text.reserve(bytes + 16);
    int line = 0;
    for (int i = seed; text.size() < bytes; ++i) {
        // Seed 1 in Polish picks entries 8, 15 and 22, the last wrapping to 1: "wtorek plan
        // gęślą".
        const QByteArray w = pick(polish, i * 7 + seed);
        // Widths are counted in bytes, so lines with Polish letters show fewer than 70 characters.
        if (line + w.size() + 1 > 70) {
            text += "\r\n";
            line = 0;
        } else if (line > 0) {
            text += ' ';
            ++line;
        }
        text += w;
        line += int(w.size());
    }
    // Cut to size without splitting a letter, and fill up with dots.
    text.truncate(bytes);
    // Continuation bytes go first, then their lead byte. A complete Polish letter at the end goes
    // too, and dots take its place.
    while (!text.isEmpty() && (uchar(text.back()) & 0xC0) == 0x80)
        text.chop(1);
    if (!text.isEmpty() && uchar(text.back()) >= 0xC0)
        text.chop(1);
    while (text.size() < bytes)
        text += '.';
    return text;
}

void generateOutline(const QString &path, const OutlineShape &shape)
{
    auto db = notes::openNotesDatabase(path);
    sqlite3 *h = db->handle();
    check(h, sqlite3_exec(h, "begin", nullptr, nullptr, nullptr));
    {
        Insert main(h, "insert into lista1 (nazwa1) values (?)");
        Insert secondary(h, "insert into lista2 (identyfikatorlisty1, nazwa2) values (?, ?)");
        Insert description(h, "insert into lista3 (identyfikatorlisty2, nazwa3, tekst) values (?, ?, ?)");
        int seed = 0;
        for (int m = 1; m <= shape.mains; ++m) {
            bindText(main.stmt, 1, name(shape.polish ? "Temat" : "Subject", shape.polish, {m}));
            const qint64 mainId = main.run();
            for (int s = 1; s <= shape.secondaries; ++s) {
                sqlite3_bind_int64(secondary.stmt, 1, mainId);
                bindText(secondary.stmt, 2, name(shape.polish ? "Podtemat" : "Topic", shape.polish, {m, s}));
                const qint64 secondaryId = secondary.run();
                for (int d = 1; d <= shape.descriptions; ++d) {
                    sqlite3_bind_int64(description.stmt, 1, secondaryId);
                    bindText(description.stmt, 2, name(shape.polish ? "Opis" : "Item", shape.polish, {m, s, d}));
                    bindText(description.stmt, 3, noteText(shape.textBytes, shape.polish, ++seed));
                    description.run();
                }
            }
        }
    }
    check(h, sqlite3_exec(h, "commit", nullptr, nullptr, nullptr));
}

} // namespace bench
