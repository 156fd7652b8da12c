// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notes/Schema.h"

#include "core/platform/Database.h"

#include <QChar>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

// like(pattern, text [, escape]) for our connection: the same "%" and "_" as
// SQLite's own LIKE, but letter case is ignored in every script (simple case
// folding, the rule QString uses for Qt::CaseInsensitive), so "ŁÓDŹ" finds
// "łódź". Works on the UTF-8 bytes as SQLite hands them over, with no
// QString per row; ASCII text takes a table lookup per byte.

namespace notes {

namespace {

constexpr char32_t anyOne = 0xFFFFFFFFu; // "_" in a compiled pattern
constexpr char32_t badByte = 0xFFFDu;
constexpr char32_t noEscape = 0xFFFFFFFEu;

struct FoldTables {
    std::array<unsigned char, 128> ascii{};
    // Every character that folds to another one, listed under the one it
    // folds to: "Ł" under "ł", KELVIN SIGN under "k".
    std::unordered_map<char32_t, std::vector<char32_t>> preimages;
};

const FoldTables &foldTables()
{
    static const FoldTables tables = [] {
        FoldTables t;
        for (char32_t c = 0; c < 128; ++c)
            t.ascii[c] = static_cast<unsigned char>(QChar::toCaseFolded(c));
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c == 0xD800)
                c = 0xE000;
            const char32_t f = QChar::toCaseFolded(c);
            if (f != c)
                t.preimages[f].push_back(c);
        }
        return t;
    }();
    return tables;
}

// Decodes the character at p (p < end) and moves p past it. A byte that does
// not start a well-formed sequence counts as one character of its own.
inline char32_t decode(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char b = *p;
    if (b < 0x80) {
        ++p;
        return b;
    }
    int more;
    char32_t cp;
    char32_t least;
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
        cp = b & 0x1Fu;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2;
        cp = b & 0x0Fu;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3;
        cp = b & 0x07u;
        least = 0x10000;
    } else {
        ++p;
        return badByte;
    }
    if (end - p <= more) {
        ++p;
        return badByte;
    }
    for (int i = 1; i <= more; ++i) {
        const unsigned char c = p[i];
        if ((c & 0xC0u) != 0x80u) {
            ++p;
            return badByte;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++p;
        return badByte;
    }
    p += more + 1;
    return cp;
}

inline char32_t fold(char32_t c)
{
    return c < 128 ? foldTables().ascii[c] : QChar::toCaseFolded(c);
}

unsigned char leadByte(char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c < 0x800)
        return static_cast<unsigned char>(0xC0 | (c >> 6));
    if (c < 0x10000)
        return static_cast<unsigned char>(0xE0 | (c >> 12));
    return static_cast<unsigned char>(0xF0 | (c >> 18));
}

inline void skipOne(const unsigned char *&p, const unsigned char *end)
{
    if (*p < 0x80)
        ++p;
    else
        decode(p, end);
}

// The pattern split at its "%" signs: the first piece is anchored at the
// start of the text, the last at its end (when there is a "%" at all), the
// ones between are found leftmost. Each element of a piece stands for one
// character, so the leftmost match of a middle piece is always the right one.
struct Piece {
    std::vector<char32_t> chars; // folded; anyOne for "_"
    // The bytes that can begin a character folding to the anchor; the
    // search looks for them with memchr. None: try every position.
    std::array<unsigned char, 4> leads{};
    int leadCount = 0;
    size_t anchor = 0; // the character the leads are for; all before it take one byte
};

struct Pattern {
    QByteArray source;
    char32_t escape = noEscape;
    bool never = false; // ends in a lone escape character
    std::vector<Piece> pieces;
};

// Only these bytes can hold a character that folds to c; false when there
// are more than fit, or when any byte could (a malformed byte reads as
// U+FFFD, "_" matches anything).
bool leadsOf(char32_t c, Piece &piece)
{
    piece.leadCount = 0;
    if (c == anyOne || c == badByte)
        return false;
    std::vector<char32_t> forms{c};
    const auto &preimages = foldTables().preimages;
    if (const auto it = preimages.find(c); it != preimages.end())
        forms.insert(forms.end(), it->second.begin(), it->second.end());
    int count = 0;
    for (char32_t form : forms) {
        const unsigned char lead = leadByte(form);
        if (std::find(piece.leads.begin(), piece.leads.begin() + count, lead) != piece.leads.begin() + count)
            continue;
        if (count == int(piece.leads.size()))
            return false;
        piece.leads[size_t(count++)] = lead;
    }
    piece.leadCount = count;
    return true;
}

// An ASCII character that only ASCII bytes can match, so that it always
// takes exactly one byte of the text.
bool singleByte(char32_t c)
{
    if (c >= 128)
        return false;
    const auto &preimages = foldTables().preimages;
    const auto it = preimages.find(c);
    return it == preimages.end()
        || std::all_of(it->second.begin(), it->second.end(), [](char32_t form) { return form < 128; });
}

// How often a byte turns up in notes, roughly: the search anchors a piece at
// its rarest leading character to find fewer false starts.
int commonness(char32_t c)
{
    static const char order[] = " eaionrzstwcydklmpuhbgjf.,";
    const char *at = std::strchr(order, int(c));
    return c != 0 && at ? int(sizeof order) - int(at - order) : 0;
}

// A lead byte or an ASCII byte always begins a character: neither can be
// the continuation of a sequence, well-formed or not. When the piece starts
// with single-byte characters, the rarest of them is looked for and the
// match begins that many bytes before it.
void findLeads(Piece &piece)
{
    piece.anchor = 0;
    piece.leadCount = 0;
    if (piece.chars.empty())
        return;
    size_t run = 0;
    while (run < piece.chars.size() && singleByte(piece.chars[run]))
        ++run;
    for (size_t i = 1; i < run; ++i)
        if (commonness(piece.chars[i]) < commonness(piece.chars[piece.anchor]))
            piece.anchor = i;
    leadsOf(piece.chars[piece.anchor], piece);
}

std::unique_ptr<Pattern> compile(const unsigned char *p, const unsigned char *end, char32_t escape)
{
    auto pattern = std::make_unique<Pattern>();
    pattern->source = QByteArray(reinterpret_cast<const char *>(p), end - p);
    pattern->escape = escape;
    pattern->pieces.emplace_back();
    while (p < end) {
        char32_t c = decode(p, end);
        if (c == escape) {
            if (p >= end) {
                pattern->never = true;
                break;
            }
            pattern->pieces.back().chars.push_back(fold(decode(p, end)));
        } else if (c == U'%') {
            pattern->pieces.emplace_back();
        } else if (c == U'_') {
            pattern->pieces.back().chars.push_back(anyOne);
        } else {
            pattern->pieces.back().chars.push_back(fold(c));
        }
    }
    for (Piece &piece : pattern->pieces)
        findLeads(piece);
    return pattern;
}

// Matches elements [from, piece end) at p; on success p is moved past them.
bool matchAt(const std::vector<char32_t> &piece, size_t from, const unsigned char *&p, const unsigned char *end)
{
    const auto &asciiFold = foldTables().ascii;
    const unsigned char *q = p;
    for (size_t i = from; i < piece.size(); ++i) {
        if (q >= end)
            return false;
        const char32_t e = piece[i];
        if (e == anyOne) {
            skipOne(q, end);
        } else if (*q < 0x80) {
            if (asciiFold[*q] != e)
                return false;
            ++q;
        } else if (QChar::toCaseFolded(decode(q, end)) != e) {
            return false;
        }
    }
    p = q;
    return true;
}

// Finds the leftmost match of piece at or after p; p is moved past it.
bool findPiece(const Piece &piece, const unsigned char *&p, const unsigned char *end)
{
    if (piece.chars.empty())
        return true;
    const unsigned char *from = p;
    if (piece.leadCount > 0) {
        if (size_t(end - p) < piece.anchor)
            return false;
        from = p + piece.anchor;
        std::array<const unsigned char *, 4> next{};
        while (from < end) {
            const unsigned char *candidate = end;
            for (int i = 0; i < piece.leadCount; ++i) {
                if (!next[size_t(i)] || next[size_t(i)] < from) {
                    const void *hit = std::memchr(from, piece.leads[size_t(i)], size_t(end - from));
                    next[size_t(i)] = hit ? static_cast<const unsigned char *>(hit) : end;
                }
                if (next[size_t(i)] < candidate)
                    candidate = next[size_t(i)];
            }
            if (candidate >= end)
                return false;
            const unsigned char *q = candidate - piece.anchor;
            if (matchAt(piece.chars, 0, q, end)) {
                p = q;
                return true;
            }
            from = candidate + 1;
        }
        return false;
    }
    while (from < end) {
        const unsigned char *q = from;
        if (matchAt(piece.chars, 0, q, end)) {
            p = q;
            return true;
        }
        skipOne(from, end);
    }
    return false;
}

bool matches(const Pattern &pattern, const unsigned char *p, const unsigned char *end)
{
    if (pattern.never)
        return false;
    const auto &pieces = pattern.pieces;
    if (!matchAt(pieces.front().chars, 0, p, end))
        return false;
    if (pieces.size() == 1)
        return p == end;
    for (size_t i = 1; i + 1 < pieces.size(); ++i)
        if (!findPiece(pieces[i], p, end))
            return false;
    const std::vector<char32_t> &last = pieces.back().chars;
    if (last.empty())
        return true;
    // The last piece covers exactly the last last.size() characters.
    size_t count = 0;
    for (const unsigned char *q = p; q < end; skipOne(q, end))
        ++count;
    if (count < last.size())
        return false;
    for (size_t skip = count - last.size(); skip > 0; --skip)
        skipOne(p, end);
    return matchAt(last, 0, p, end) && p == end;
}

void deletePattern(void *p)
{
    delete static_cast<Pattern *>(p);
}

void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // Registered for two and three arguments only.
    assert(argc == 2 || argc == 3);
    assert(argv && argv[0] && argv[1]);
    char32_t escape = noEscape;
    if (argc == 3) {
        const unsigned char *e = sqlite3_value_text(argv[2]);
        if (!e)
            return; // NULL
        const unsigned char *end = e + sqlite3_value_bytes(argv[2]);
        const unsigned char *q = e;
        if (q < end)
            escape = decode(q, end);
        if (e == end || q != end) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    const unsigned char *pattern = sqlite3_value_text(argv[0]);
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    const unsigned char *text = sqlite3_value_text(argv[1]);
    const int textBytes = sqlite3_value_bytes(argv[1]);
    if (!pattern || !text)
        return; // NULL, as the built-in LIKE gives

    auto *cached = static_cast<Pattern *>(sqlite3_get_auxdata(context, 0));
    std::unique_ptr<Pattern> compiled;
    if (!cached || cached->escape != escape || cached->source.size() != patternBytes
        || std::memcmp(cached->source.constData(), pattern, size_t(patternBytes)) != 0) {
        compiled = compile(pattern, pattern + patternBytes, escape);
        cached = compiled.get();
    }
    sqlite3_result_int(context, matches(*cached, text, text + textBytes) ? 1 : 0);
    // SQLite may free the pattern at once, so it is handed over last.
    if (compiled)
        sqlite3_set_auxdata(context, 0, compiled.release(), deletePattern);
}

} // namespace

void registerSqlFunctions(sqlite3 *db)
{
    // The folding tables are built at the first search, not at start-up.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (int argc : {2, 3}) {
        const int rc =
            sqlite3_create_function_v2(db, "like", argc, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw platform::DbError::fromEngine(db, rc, platform::DbError::Action::Open);
    }
}

} // namespace notes
