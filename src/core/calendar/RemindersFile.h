// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/ReminderTable.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace calendar {

// kal.dat: 372 fixed records of 400 bytes, one per day slot (12 months of 31
// slots, whatever a month's real length). A record is a little-endian
// unsigned 16-bit text length followed by that many bytes of Windows-1250
// text, padded with zero bytes to 400.
namespace RemindersLayout {
constexpr int recordSize = 400;
constexpr int recordCount = 372;
constexpr int slotsPerMonth = 31;
constexpr int lengthSize = 2;                                 // little-endian, unsigned
constexpr int maxText = recordSize - lengthSize;              // 398
constexpr qint64 fileSize = qint64(recordSize) * recordCount; // 148,800
constexpr int stampLength = 10;                               // yyyy-mm-dd
constexpr int maxReminderText = maxText - stampLength - 1;    // 387
} // namespace RemindersLayout

// The reminders file, held open from the load to the end of the run. Every
// write goes to one record and is flushed before it returns; the file is
// never truncated or written as a whole except when it is created.
class RemindersFile final {
public:
    // Record number of a day slot (month 1..12, day 1..31): 31 x (month - 1)
    // + day, 1..372.
    static constexpr int recordNumber(int month, int day)
    {
        Q_ASSERT_X(month >= 1 && month <= 12 && day >= 1 && day <= RemindersLayout::slotsPerMonth,
                   "RemindersFile::recordNumber", "no such day slot");
        return RemindersLayout::slotsPerMonth * (month - 1) + day;
    }
    // Where a record (1..372) starts in the file, and its day slot.
    static constexpr qint64 recordOffset(int record)
    {
        Q_ASSERT_X(isRecord(record), "RemindersFile::recordOffset", "no such record");
        return qint64(record - 1) * RemindersLayout::recordSize;
    }
    static constexpr int monthOf(int record)
    {
        Q_ASSERT_X(isRecord(record), "RemindersFile::monthOf", "no such record");
        return (record - 1) / RemindersLayout::slotsPerMonth + 1;
    }
    static constexpr int dayOf(int record)
    {
        Q_ASSERT_X(isRecord(record), "RemindersFile::dayOf", "no such record");
        return (record - 1) % RemindersLayout::slotsPerMonth + 1;
    }
    static constexpr bool isRecord(int record) { return record >= 1 && record <= RemindersLayout::recordCount; }

    // The 400 bytes of a record holding text (cut to 398 characters);
    // characters the code page cannot hold are written as '?'.
    static QByteArray encodeRecord(const QString &text);
    // The 400 bytes of a cleared day: length 398, then 398 zero bytes.
    static QByteArray clearedRecord();
    // Decodes the record at index (0-based) of bytes. False when the record
    // cannot be read; text is then empty. A text starting with two zero
    // characters (the cleared form) reads as empty.
    static bool decodeRecord(const QByteArray &bytes, int index, QString *text);
    // Puts every record of a whole file's bytes into its cell; records the
    // bytes do not hold whole count as empty. Never fails.
    static void load(const QByteArray &bytes, common::ReminderTable &table);

    // Closes, then opens the file at path and fills table from it. A missing
    // file is created owner-only with 372 empty records. A file that cannot be
    // opened for writing is still read. existed tells whether it was there.
    void open(const QString &path, common::ReminderTable &table, bool *existed = nullptr);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }
    bool isWritable() const { return m_file.isOpen() && m_file.isWritable(); }
    QString path() const { return m_file.fileName(); }

    // Writes text into one record (an empty text gives length 0). Both
    // writers refuse a record number outside 1..372.
    bool writeRecord(int record, const QString &text);
    // Writes the cleared form into one record.
    bool clearRecord(int record);
    // Whether the last write failed because the file opened is no longer at
    // its path (deleted, or its folder deleted or moved while the program
    // ran): writing into the open file would then reach nobody.
    bool lastWriteGone() const { return m_gone; }

private:
    bool writeBytes(int record, const QByteArray &bytes);
    // Whether the open file is still the one at its path; when it is gone
    // and a file is back at the path (the folder put back), that one is
    // opened instead.
    bool stillInPlace();
    QFile m_file;
    bool m_gone = false;
};

} // namespace calendar
