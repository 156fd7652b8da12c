// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/JetPages.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace notes::access {

// Builds the failure without throwing it, so that a caller can fill in the fields that belong to
// its fault first.
Failure failure(Fault fault, const QString &table)
{
    Failure f;
    f.result.fault = fault;
    f.result.table = table;
    return f;
}

[[noreturn]] void fail(Fault fault, const QString &table, const QString &detail)
{
    Failure f = failure(fault, table);
    f.result.detail = detail;
    throw f;
}

// A row of -1, the default, says that the page as a whole cannot be read.
[[noreturn]] void failRow(const QString &table, int page, int row, Fault fault)
{
    Failure f = failure(fault, table);
    f.result.page = page;
    f.result.row = row;
    throw f;
}

[[noreturn]] void failColumn(Fault fault, const QString &table, const QString &column)
{
    Failure f = failure(fault, table);
    f.result.column = column;
    throw f;
}

// Puts a little-endian number together byte by byte, so p needs no alignment. The caller must have
// made sure that both bytes lie inside the buffer.
quint16 u16(const unsigned char *p)
{
    return quint16(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift; a last byte of 0x80 or more shifted as an int would run
// into the sign bit.
quint32 u32(const unsigned char *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Called after each row and now and then within a long text. A false answer from the callback
// leaves the import as a Cancelled failure, through whatever calls are running; without a callback
// nothing happens.
void Reader::step()
{
    if (m_progress && !m_progress(m_done, m_total))
        fail(Fault::Cancelled);
}

void Reader::checkHeader(const QString &path)
{
    QFile file(path);
    // A folder exists but is no file and is refused as NotAccess. A path that does not exist
    // passes on to the open below and fails there with the system's message.
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile())
        fail(Fault::NotAccess);
    if (!file.open(QIODevice::ReadOnly))
        fail(Fault::CannotOpen, {}, file.errorString());
    const QByteArray head = file.read(0x18);
    const qint64 size = file.size();
    static const QByteArray jet("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    static const QByteArray ace("\x00\x01\x00\x00Standard ACE DB\x00", 20);
    // Only as many bytes as were read are compared. A file that ends within a correct signature,
    // even an empty one, is therefore reported as CutShort below and not as NotAccess.
    const qsizetype n = qMin(head.size(), jet.size());
    if (head.left(n) != jet.left(n) && head.left(n) != ace.left(n))
        fail(Fault::NotAccess);
    // The version byte at 0x14 is the 21st byte.
    if (head.size() < 0x15)
        fail(Fault::CutShort);
    const int version = static_cast<unsigned char>(head.at(0x14));
    if (version == MDB_VER_JET3)
        fail(Fault::OldVersion);
    // Set before the library opens the file; open then compares it with the page size the library
    // chose.
    m_pageSize = 4096;
    // The catalogue's definition lives on page 2.
    if (size % m_pageSize != 0 || size < 3 * m_pageSize)
        fail(Fault::CutShort);
    m_pages = size / m_pageSize;
}

void Reader::open(const QString &path)
{
    checkHeader(path);
    m_mdb.reset(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!m_mdb || m_mdb->fmt->pg_size != m_pageSize)
        fail(Fault::Damaged);
    // The catalogue is a table itself, defined on page 2.
    MdbCatalogEntry catalog = {};
    catalog.mdb = m_mdb.get();
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = 2;
    std::strcpy(catalog.object_name, "MSysObjects");
    {
        // The definition is read only for its usage map, which has to be checked before
        // mdb_read_catalog walks the catalogue's pages. It is freed at the end of this block.
        const std::unique_ptr<MdbTableDef, TableFreer> def(mdb_read_table(&catalog));
        if (!def)
            tableUnreadable({}, 2);
        checkUsageMap({}, def->usage_map, def->map_sz);
    }
    if (!mdb_read_catalog(m_mdb.get(), MDB_TABLE))
        fail(Fault::Damaged);
}

// The returned Table points to level and does not copy it, so the level must live at least as
// long. The column pointers belong to def and end with it.
Table Reader::table(const Level &level)
{
    Table t;
    t.level = &level;
    const QString name = QString::fromLatin1(level.table);
    MdbCatalogEntry *entry = nullptr;
    for (guint i = 0; i < m_mdb->catalog->len; ++i) {
        auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
        // Names are compared without case and the first match is taken.
        if (e->object_type == MDB_TABLE && g_ascii_strcasecmp(e->object_name, level.table) == 0) {
            entry = e;
            break;
        }
    }
    if (!entry)
        fail(Fault::MissingTable, name);
    // Checked before the library is asked for the page, so that a cut copy is named as such.
    if (entry->table_pg >= quint64(m_pages))
        fail(Fault::CutShort, name);
    t.def.reset(mdb_read_table(entry));
    if (!t.def)
        tableUnreadable(name, quint32(entry->table_pg));
    if (!mdb_read_columns(t.def.get()))
        fail(Fault::Damaged, name);

    // Gives null only for a column the level does not have, such as the parent of the top level. A
    // column that is named but absent, or of a type outside the list, ends the import.
    auto column = [&](const char *wanted, std::initializer_list<int> types) -> MdbColumn * {
        if (!wanted)
            return nullptr;
        for (guint i = 0; i < t.def->num_cols; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t.def->columns, i));
            if (g_ascii_strcasecmp(col->name, wanted) != 0)
                continue;
            if (std::find(types.begin(), types.end(), col->col_type) == types.end())
                failColumn(Fault::ColumnType, name, QString::fromLatin1(wanted));
            return col;
        }
        failColumn(Fault::MissingColumn, name, QString::fromLatin1(wanted));
    };
    const std::initializer_list<int> integers = {MDB_BYTE, MDB_INT, MDB_LONGINT};
    const std::initializer_list<int> texts = {MDB_TEXT, MDB_MEMO};
    t.key = column("identyfikator", integers);
    t.parent = column(level.parent, integers);
    t.name = column(level.name, texts);
    t.text = column(level.text, texts);

    // The table definition keeps the last key Access generated, which may
    // belong to a deleted row.
    if (mdb_read_pg(m_mdb.get(), entry->table_pg) != m_pageSize || page()[0] != MDB_PAGE_TABLE)
        fail(Fault::Damaged, name);
    // The value is the four bytes after the row count, read as signed: 0xFFFFFFFF gives -1.
    t.counter = qint32(u32(page() + m_mdb->fmt->tab_num_rows_offset + 4));

    // Has to come before readRows, which lets the library follow this map from data page to data
    // page.
    checkUsageMap(name, t.def->usage_map, t.def->map_sz);
    return t;
}

// Tells a definition that points past the end of the file from one that is
// damaged otherwise.
void Reader::tableUnreadable(const QString &table, quint32 definitionPage)
{
    MdbHandle *mdb = m_mdb.get();
    if (mdb_read_pg(mdb, definitionPage) != m_pageSize)
        fail(Fault::CutShort, table);
    if (page()[0] != MDB_PAGE_TABLE)
        fail(Fault::Damaged, table);
    // Offset 4 holds a plain page number, the next page of the definition. The two map offsets
    // hold a page number above a row byte: 0x00001203 is page 0x12, row 3.
    for (const int at : {4, int(mdb->fmt->tab_usage_map_offset), int(mdb->fmt->tab_free_map_offset)}) {
        const quint32 pageRow = u32(page() + at);
        const quint32 pageNumber = at == 4 ? pageRow : pageRow >> 8;
        if (pageNumber >= quint64(m_pages))
            fail(Fault::CutShort, table);
    }
    fail(Fault::Damaged, table);
}

// The library ends the process when a page of the usage map lies past the
// end of the file, and stops without a word when a data page does; a cut
// copy is caught here first.
void Reader::checkUsageMap(const QString &name, const unsigned char *map, size_t size)
{
    if (!map || size < 1)
        fail(Fault::Damaged, name);
    // Kind 0 keeps the bits in the map itself: the kind byte, four bytes with the first page, then
    // one bit for each page. With first page 100, a set bit 2 stands for page 102, which needs a
    // file of at least 103 pages.
    if (map[0] == 0) {
        if (size < 5)
            fail(Fault::Damaged, name);
        // Held in 64 bits so that adding i to a first page near the 32-bit limit cannot wrap round
        // to a small, acceptable number.
        const quint64 first = u32(map + 1);
        for (size_t i = 0; i < (size - 5) * 8; ++i)
            if ((map[5 + i / 8] & (1 << (i % 8))) && first + i >= quint64(m_pages))
                fail(Fault::CutShort, name);
    } else if (map[0] == 1) {
        // Kind 1 lists pages that hold the bits, after 4 bytes of their own header. Each covers
        // (4096 - 4) * 8 = 32736 pages, so bit 0 of entry 1 stands for page 32736.
        const quint64 bitsPerPage = quint64(m_pageSize - 4) * 8;
        for (size_t entry = 0; entry < (size - 1) / 4; ++entry) {
            const quint32 mapPage = u32(map + 1 + entry * 4);
            // An entry of 0 has no map page. It is skipped but still counts in entry, so the later
            // entries keep their page numbers.
            if (!mapPage)
                continue;
            if (mapPage >= quint64(m_pages) || mdb_read_alt_pg(m_mdb.get(), mapPage) != m_pageSize)
                fail(Fault::CutShort, name);
            // The map page was read into the library's second buffer; the first one is left as it
            // was.
            const unsigned char *bits = m_mdb->alt_pg_buf + 4;
            for (quint64 i = 0; i < bitsPerPage; ++i)
                if ((bits[i / 8] & (1 << (i % 8))) && entry * bitsPerPage + i >= quint64(m_pages))
                    fail(Fault::CutShort, name);
        }
    }
}

// Goes through the data pages in the order the library gives them and hands each live row to sink.
// The page being read sits in the library's one main buffer, which page() returns, so anything
// that loads another page there has to put this one back before the next offset is read.
void Reader::readRows(Table &t, const std::function<void(const Row &)> &sink)
{
    MdbHandle *mdb = m_mdb.get();
    MdbTableDef *def = t.def.get();
    const int countAt = mdb->fmt->row_count_offset;
    const QString name = QString::fromLatin1(t.level->table);
    qint64 found = 0;
    // Wraps the caller's sink for direct and moved rows alike. found counts this table only, while
    // m_done runs on over all tables read with this Reader.
    const auto counting = [&](const Row &row) {
        ++found;
        sink(row);
        ++m_done;
        step();
    };

    mdb_rewind_table(def);
    while (const int pageNumber = mdb_read_next_dpg(def)) {
        const int rows = u16(page() + countAt);
        // The list of 2-byte row offsets follows the count and must end within the page, or the
        // loop below would read past the buffer.
        if (countAt + 2 + 2 * rows > m_pageSize)
            failRow(name, pageNumber);
        for (int r = 0; r < rows; ++r) {
            const quint16 offset = u16(page() + countAt + 2 + 2 * r);
            // This also passes over the new place of a moved row. Such a row is read once, through
            // the pointer at its old place.
            if (offset & deletedFlag)
                continue;
            if (!(offset & overflowFlag)) {
                readRow(t, pageNumber, r, counting);
                continue;
            }
            // The row moved; its place holds the page and row it went to.
            const int start = offset & offsetMask;
            // The 13-bit offset can reach 8191, beyond a page of 4096, so the four pointer bytes
            // are checked first. In the pointer the low byte is the row: 0x00012305 is page 0x123,
            // row 5.
            const quint32 pointer = start + 4 <= m_pageSize ? u32(page() + start) : 0;
            const quint32 target = pointer >> 8;
            // The target must be a data page whose bytes 4 to 7 name this table's definition page;
            // otherwise a damaged pointer could bring in a row of another table.
            if (!pointer || target >= quint64(m_pages) || mdb_read_pg(mdb, target) != m_pageSize
                || page()[0] != MDB_PAGE_DATA || u32(page() + 4) != t.def->entry->table_pg)
                failRow(name, pageNumber, r);
            readRow(t, int(target), int(pointer & 0xff), counting);
            // Brings back the page with the offset list, which the target replaced in the buffer.
            // The next turn of the loop reads from it.
            if (mdb_read_pg(mdb, pageNumber) != m_pageSize)
                fail(Fault::Damaged, name);
        }
    }
    // Catches rows lost without any error, for example when the walk over the pages ended early.
    // Deleted rows are not in found.
    if (found != qint64(def->num_rows)) {
        Failure f = failure(Fault::RowCount, name);
        f.result.expected = def->num_rows;
        f.result.found = found;
        throw f;
    }
}

void Reader::readRow(Table &t, int pageNumber, int row, const std::function<void(const Row &)> &sink)
{
    const QString name = QString::fromLatin1(t.level->table);
    if (!mdb_read_row(t.def.get(), unsigned(row)))
        failRow(name, pageNumber, row);
    // mdb_read_row has set the place and length of each value. They are checked against the page
    // here, once, so that integer, text and longValue can read from the buffer without checking
    // again.
    for (const MdbColumn *col : {t.key, t.parent, t.name, t.text})
        if (col
            && (col->cur_value_start < 0 || col->cur_value_len < 0
                || col->cur_value_start + col->cur_value_len > m_pageSize))
            failRow(name, pageNumber, row);
    Row r;
    // The key is read first because the faults of the text columns name their row by it.
    r.key = integer(t, t.key, pageNumber, row, true);
    // A missing parent key names no row: the entry comes over as an orphan.
    r.parent = t.parent ? integer(t, t.parent, pageNumber, row, false) : 0;
    r.name = text(t, t.name, r.key);
    r.text = t.text ? text(t, t.text, r.key) : QString();
    sink(r);
}

qint64 Reader::integer(const Table &t, const MdbColumn *col, int pageNumber, int row, bool required)
{
    const int len = col->cur_value_len;
    const unsigned char *p = page() + col->cur_value_start;
    // Only the three integer types that table() accepts arrive here, so the last case is MDB_BYTE.
    const int width = col->col_type == MDB_LONGINT ? 4 : col->col_type == MDB_INT ? 2 : 1;
    if (len == 0 && !required)
        return 0;
    // An empty value gets this far only if it is required, and is then a MissingKey. Any other
    // wrong length makes the row unreadable.
    if (len != width)
        failRow(QString::fromLatin1(t.level->table), pageNumber, row,
                len == 0 ? Fault::MissingKey : Fault::UnreadableRow);
    // Four and two bytes are signed, one byte is not: FE FF FF FF gives -2, a single FE gives 254.
    return width == 4 ? qint64(qint32(u32(p))) : width == 2 ? qint64(qint16(u16(p))) : qint64(p[0]);
}

// Names the row by its key and not by page and place, for a value that was found but cannot be
// read in full.
void Reader::notWhole(const Table &t, const MdbColumn *col, qint64 key, const QString &why)
{
    Failure f = failure(Fault::ValueNotWhole, QString::fromLatin1(t.level->table));
    f.result.column = QString::fromUtf8(col->name);
    f.result.detail = why;
    f.result.key = key;
    throw f;
}

QString Reader::text(const Table &t, const MdbColumn *col, qint64 key)
{
    if (col->cur_value_len == 0)
        return QString();
    QByteArray bytes;
    if (col->col_type == MDB_MEMO)
        bytes = longValue(t, col, key);
    else
        bytes = QByteArray(reinterpret_cast<const char *>(page() + col->cur_value_start), col->cur_value_len);
    // Both kinds of column hold the same text encoding, so they meet here once the bytes are
    // complete.
    std::optional<QString> s = decodeText(bytes);
    if (!s)
        notWhole(t, col, key, QStringLiteral("odd number of bytes"));
    return *s;
}

QByteArray Reader::longValue(const Table &t, const MdbColumn *col, qint64 key)
{
    const int len = col->cur_value_len;
    if (len < memoHeader)
        notWhole(t, col, key, QStringLiteral("short header"));
    unsigned char header[memoHeader];
    // A copy, since the address of the first piece is still needed after the page buffers have
    // been used for other reads.
    std::memcpy(header, page() + col->cur_value_start, memoHeader);
    const quint32 head = u32(header);
    // The top two bits are the kind and the lower 30 the length: 0x40000064 is one piece of 100
    // bytes.
    const qint64 length = head & memoLengthMask;
    const quint32 kind = head & memoKindMask;

    // The text follows the header within the row itself, and the two lengths must agree exactly.
    if (kind == memoInline) {
        if (len - memoHeader != length)
            notWhole(t, col, key, QStringLiteral("inline length"));
        return QByteArray(reinterpret_cast<const char *>(page() + col->cur_value_start + memoHeader), int(length));
    }
    // Kind 0 is the chain of pieces; both bits set at once is no known kind.
    if (kind != memoOnePiece && kind != 0)
        notWhole(t, col, key, QStringLiteral("unknown kind"));
    // Every byte of a value lies on a page of the file; a larger length is
    // damage, and reading towards it would only repeat pieces.
    if (length > m_pages * m_pageSize)
        notWhole(t, col, key, QStringLiteral("declared length %1 exceeds the file").arg(length));

    // One piece of a long value: a row on a long-value page. The library
    // reads it into its second page buffer, so the row's own page stays.
    auto piece = [&](quint32 pageRow) -> QByteArrayView {
        const quint32 pageNumber = pageRow >> 8;
        if (pageNumber == 0 || pageNumber >= quint64(m_pages))
            notWhole(t, col, key, QStringLiteral("page %1 is past the end of the file").arg(pageNumber));
        void *buf = nullptr;
        int start = 0;
        size_t size = 0;
        if (mdb_find_pg_row(m_mdb.get(), int(pageRow), &buf, &start, &size) != 0)
            notWhole(t, col, key, QStringLiteral("page %1 row %2").arg(pageNumber).arg(pageRow & 0xff));
        const auto *p = static_cast<const unsigned char *>(buf);
        // A long-value page has "LVAL" where a table's data page has the number of its definition
        // page, so a pointer into ordinary rows is refused.
        if (p[0] != MDB_PAGE_DATA || std::memcmp(p + 4, "LVAL", 4) != 0)
            notWhole(t, col, key, QStringLiteral("page %1 holds no long values").arg(pageNumber));
        // The view looks into the library's buffer and holds only until the next piece is read.
        // Callers copy what they need before that.
        return QByteArrayView(p + start, qsizetype(size));
    };

    QByteArray value;
    if (kind == memoOnePiece) {
        const QByteArrayView p = piece(u32(header + 4));
        // A longer piece is accepted and its surplus dropped; a shorter one would give a truncated
        // text.
        if (p.size() < length)
            notWhole(t, col, key, QStringLiteral("piece shorter than the value"));
        value = p.first(length).toByteArray();
        return value;
    }
    // Several pieces, each starting with the page and row of the next.
    value.reserve(qsizetype(qMin(length, m_pages * m_pageSize)));
    quint32 next = u32(header + 4);
    int pieces = 0;
    // A chain that comes back to a piece it has read would repeat that
    // piece's text up to the declared length.
    QSet<quint32> visited;
    // Runs until the declared length is reached; whatever the last piece names as its next is then
    // not followed. A declared length of 0 reads no piece at all.
    while (value.size() < length) {
        if (!next)
            notWhole(t, col, key, QStringLiteral("ends after %1 of %2 bytes").arg(value.size()).arg(length));
        if (visited.contains(next))
            notWhole(t, col, key,
                     QStringLiteral("page %1 row %2 comes twice in the chain").arg(next >> 8).arg(next & 0xff));
        visited.insert(next);
        const QByteArrayView p = piece(next);
        // Four bytes are only the pointer to the next piece; without text behind it the value
        // would not grow.
        if (p.size() <= 4)
            notWhole(t, col, key, QStringLiteral("empty piece"));
        next = u32(reinterpret_cast<const unsigned char *>(p.data()));
        // The last piece is cut to what is missing: of 5000 bytes, after 4000 from the first
        // piece, at most 1000 are taken from the second.
        value.append(p.sliced(4, qMin(p.size() - 4, qsizetype(length - value.size()))));
        // m_done does not change here, so the callback sees the same progress again but gets a
        // chance to cancel.
        if (++pieces % piecesPerProgress == 0)
            step();
    }
    return value;
}

// Without the mark FF FE the bytes are plain little-endian UTF-16. With it, single bytes stand for
// U+0001 to U+00FF until a zero byte switches to two-byte units, and the next zero byte switches
// back. FF FE 41 00 42 01 00 43 gives A, then U+0142, then C. Empty input gives an empty string;
// nullopt means that half a unit was left over.
std::optional<QString> decodeText(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    QString out;
    if (n >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        // An upper bound: each remaining byte gives at most one character.
        out.reserve(n - 2);
        bool compressed = true;
        for (qsizetype i = 2; i < n;) {
            // Tested before the mode, since a zero byte is the switch in both of them and never
            // becomes a character.
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out.append(QChar(p[i]));
                ++i;
            } else if (i + 1 < n) {
                out.append(QChar(char16_t(u16(p + i))));
                i += 2;
            } else {
                return std::nullopt;
            }
        }
        return out;
    }
    if (n % 2 != 0)
        return std::nullopt;
    out.resize(n / 2);
    for (qsizetype i = 0; i < n / 2; ++i)
        out[i] = QChar(char16_t(u16(p + 2 * i)));
    return out;
}

} // namespace notes::access
