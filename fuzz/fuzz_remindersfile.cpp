// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes, as a whole kal.dat, to the reminders loader.
#include "core/calendar/RemindersFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using calendar::RemindersFile;
namespace layout = calendar::RemindersLayout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    common::ReminderTable table;
    RemindersFile::load(bytes, table);

    for (int record = 1; record <= layout::recordCount; ++record) {
        const QString &cell = table.cell(RemindersFile::monthOf(record), RemindersFile::dayOf(record));
        if (cell.size() > layout::maxText)
            std::abort();
        // Each day holds its record's text, or nothing where it cannot be read.
        QString decoded;
        if (!RemindersFile::decodeRecord(bytes, record - 1, &decoded) && !decoded.isEmpty())
            std::abort();
        if (cell != decoded)
            std::abort();
        // What was loaded is written back as the same text.
        QString again;
        if (!cell.isEmpty()
            && (!RemindersFile::decodeRecord(RemindersFile::encodeRecord(cell), 0, &again) || again != cell))
            std::abort();
    }
    return 0;
}
