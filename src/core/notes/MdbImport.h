// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Brings the outline of an Access (Jet) wexli.mdb, as the Windows version kept
// it, into a new notes database. The Access file is only ever read.
namespace notes::access {

struct Counts {
    int mainSubjects = 0;
    int secondarySubjects = 0;
    int descriptions = 0;
    // Rows whose parent key names no row of the level above; imported as
    // they are, the outline does not show them.
    int orphans = 0;
};

enum class Fault {
    None,
    Cancelled,
    CannotOpen,    // the file cannot be opened or read; detail holds the system's text
    NotAccess,     // not an Access database at all
    CutShort,      // shorter than its own structure says
    OldVersion,    // Access 97 (Jet 3)
    Damaged,       // the library cannot make out the file's structure
    MissingTable,  // table
    MissingColumn, // table, column
    ColumnType,    // table, column
    UnreadableRow, // table, page, row
    MissingKey,    // table, page, row
    DuplicateKey,  // table, key
    ValueNotWhole, // table, key, column: a text that does not arrive whole
    RowCount,      // table, expected, found
    TargetExists,  // a notes database appeared at the target
    WriteFailed,   // detail holds the reason
};

struct Result {
    Fault fault = Fault::None;
    Counts counts;
    QString table;
    QString column;
    QString detail;
    std::optional<qint64> key;
    int page = -1;
    int row = -1;
    qint64 expected = 0;
    qint64 found = 0;

    bool ok() const { return fault == Fault::None; }
};

// Called as the work goes on; returning false cancels the import.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Reads lista1, lista2 and lista3 of mdbPath and writes them, keys, parent
// keys, names and texts unchanged, into a new notes database at dbPath.
// All or nothing: the rows go into an owner-only temporary file beside dbPath
// that becomes dbPath only when every row is in; an existing dbPath is never
// replaced. Generated keys continue above every imported key, above the
// Access table's own counter (so deleted keys are not handed out again) and
// above every parent key that a child names.
Result importFile(const QString &mdbPath, const QString &dbPath, const Progress &progress = {});

// Removes what an import that was killed left beside dbPath: its temporary
// notes databases. Only the holder of the data folder's lock may call it,
// since a running import owns such a file. Returns how many were removed.
int removeLeftovers(const QString &dbPath);

// Decodes a Jet 4 text value: UTF-16LE, or the "compressed" form that starts
// with FF FE and switches between one byte (Latin-1) and two bytes per
// character at each zero byte. Empty when the bytes are not a whole text.
std::optional<QString> decodeText(const QByteArray &bytes);

} // namespace notes::access
