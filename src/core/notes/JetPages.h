// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/notes/MdbImport.h"

// mdbtools.h wraps its own includes in extern "C"; glib has C++ parts that
// must be seen outside of it first.
#include <glib.h>
#include <mdbtools.h>

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>

// The pages of an Access (Jet 4) file, read as hostile bytes: every offset a
// page gives is checked against the page and the file before it is followed.
// Any fault throws Failure, carrying the import's result.
namespace notes::access {

// Row offsets on a data page carry two flags above the 13-bit offset.
inline constexpr quint16 deletedFlag = 0x8000;  // deleted, or moved here and reached through a pointer
inline constexpr quint16 overflowFlag = 0x4000; // the row holds a pointer to the page and row it moved to
inline constexpr quint16 offsetMask = 0x1fff;

// A long value's 12-byte header: length and kind in the first 32 bits, then
// the page and row of its first piece.
inline constexpr int memoHeader = MDB_MEMO_OVERHEAD;
inline constexpr quint32 memoInline = 0x80000000;
inline constexpr quint32 memoOnePiece = 0x40000000;
inline constexpr quint32 memoKindMask = 0xc0000000;
inline constexpr quint32 memoLengthMask = 0x3fffffff;

// Cancelling is offered at least this often while one long text is read.
inline constexpr int piecesPerProgress = 64;

struct Level {
    const char *table;
    const char *parent; // null for the top level
    const char *name;
    const char *text; // null but for the descriptions
    const char *parentTable;
};

inline constexpr std::array<Level, 3> levels = {{
    {"lista1", nullptr, "nazwa1", nullptr, nullptr},
    {"lista2", "identyfikatorlisty1", "nazwa2", nullptr, "lista1"},
    {"lista3", "identyfikatorlisty2", "nazwa3", "tekst", "lista2"},
}};

struct Row {
    qint64 key = 0;
    qint64 parent = 0;
    QString name;
    QString text;
};

// Thrown inside the import; importFile turns it into its result.
struct Failure {
    Result result;
};

Failure failure(Fault fault, const QString &table);

[[noreturn]] void fail(Fault fault, const QString &table = {}, const QString &detail = {});

// A row that cannot be made out, named by its page and place on the page.
[[noreturn]] void failRow(const QString &table, int page, int row = -1, Fault fault = Fault::UnreadableRow);

[[noreturn]] void failColumn(Fault fault, const QString &table, const QString &column);

quint16 u16(const unsigned char *p);

quint32 u32(const unsigned char *p);

struct MdbCloser {
    void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
};
struct TableFreer {
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};

struct Table {
    const Level *level = nullptr;
    std::unique_ptr<MdbTableDef, TableFreer> def;
    MdbColumn *key = nullptr;
    MdbColumn *parent = nullptr;
    MdbColumn *name = nullptr;
    MdbColumn *text = nullptr;
    qint64 counter = 0; // the last generated key Access recorded
};

// Reads the three outline tables through libmdb. The library finds tables,
// columns, data pages and the values inside a row. Long texts are followed
// through their pages here: the library's own conversion cuts a value to its
// bind size without a word, and a broken chain of pages to what it found.
// Names and texts alike are then decoded here from the stored bytes.
class Reader final {
public:
    Reader(const QString &path, const Progress &progress) : m_progress(progress) { open(path); }

    Table table(const Level &level);
    qint64 rowCount(const Table &t) const { return t.def->num_rows; }
    void readRows(Table &t, const std::function<void(const Row &)> &sink);
    void setTotal(qint64 total) { m_total = total; }
    void step();

private:
    void open(const QString &path);
    void checkHeader(const QString &path);
    void checkUsageMap(const QString &table, const unsigned char *map, size_t size);
    [[noreturn]] void tableUnreadable(const QString &table, quint32 definitionPage);
    void readRow(Table &t, int page, int row, const std::function<void(const Row &)> &sink);
    qint64 integer(const Table &t, const MdbColumn *col, int page, int row, bool required);
    QString text(const Table &t, const MdbColumn *col, qint64 key);
    QByteArray longValue(const Table &t, const MdbColumn *col, qint64 key);
    [[noreturn]] void notWhole(const Table &t, const MdbColumn *col, qint64 key, const QString &why);
    const unsigned char *page() const { return m_mdb->pg_buf; }

    std::unique_ptr<MdbHandle, MdbCloser> m_mdb;
    Progress m_progress;
    qint64 m_pages = 0;
    qint64 m_pageSize = 0;
    qint64 m_done = 0;
    qint64 m_total = 0;
};

} // namespace notes::access
