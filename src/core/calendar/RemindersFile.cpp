// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/RemindersFile.h"

#include "core/platform/CodePage.h"

#include <QSaveFile>
#include <QtEndian>

#include <sys/stat.h>

namespace calendar {

using namespace RemindersLayout;

QByteArray RemindersFile::encodeRecord(const QString &text)
{
    const QByteArray body = platform::CodePage::encode(text.left(maxText));
    QByteArray record(recordSize, '\0');
    // "abc" becomes the bytes 3 and 0, the three letters, then 395 zeros.
    qToLittleEndian<quint16>(quint16(body.size()), record.data());
    std::copy(body.cbegin(), body.cend(), record.begin() + lengthSize);
    return record;
}

QByteArray RemindersFile::clearedRecord()
{
    QByteArray record(recordSize, '\0');
    qToLittleEndian<quint16>(quint16(maxText), record.data());
    return record;
}

bool RemindersFile::decodeRecord(const QByteArray &bytes, int index, QString *text)
{
    text->clear();
    // Index 2 starts at byte 800: its length is in bytes 800 and 801, its text from 802.
    const qint64 start = qint64(index) * recordSize;
    if (index < 0 || start + lengthSize > bytes.size())
        return false;
    const int length = qFromLittleEndian<quint16>(bytes.constData() + start);
    // The text must lie whole inside its own record and inside the bytes.
    if (length > maxText || start + lengthSize + length > bytes.size())
        return false;
    const char *body = bytes.constData() + start + lengthSize;
    // Recognizes what clearedRecord writes: without this, its length of 398 would decode to a text
    // of zero characters.
    if (length >= 2 && body[0] == '\0' && body[1] == '\0')
        return true;
    *text = platform::CodePage::decode(QByteArray(body, length));
    return true;
}

void RemindersFile::load(const QByteArray &bytes, common::ReminderTable &table)
{
    QString text;
    for (int i = 0; i < recordCount; ++i) {
        decodeRecord(bytes, i, &text); // an unreadable record reads as an empty day
        table.cell(monthOf(i + 1), dayOf(i + 1)) = text;
    }
}

void RemindersFile::open(const QString &path, common::ReminderTable &table, bool *existed)
{
    m_file.close();
    const bool was = QFile::exists(path);
    if (existed)
        *existed = was;
    m_file.setFileName(path);
    if (!was) {
        table.clear();
        // Written whole under another name, then moved into place: a kill
        // halfway leaves no kal.dat rather than a short one.
        QSaveFile fresh(path);
        if (fresh.open(QIODevice::WriteOnly)) {
            fresh.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            fresh.write(QByteArray(int(fileSize), '\0'));
            if (fresh.commit())
                m_file.open(QIODevice::ReadWrite);
        }
        return;
    }
    // Never WriteOnly or Truncate: a damaged file keeps every byte it has.
    if (!m_file.open(QIODevice::ReadWrite))
        m_file.open(QIODevice::ReadOnly);
    QByteArray bytes;
    if (m_file.isOpen())
        bytes = m_file.read(fileSize);
    load(bytes, table);
}

bool RemindersFile::stillInPlace()
{
    struct stat open = {};
    struct stat named = {};
    const QByteArray path = QFile::encodeName(m_file.fileName());
    if (::fstat(m_file.handle(), &open) != 0)
        return false;
    if (open.st_nlink > 0 && ::stat(path.constData(), &named) == 0 && named.st_dev == open.st_dev
        && named.st_ino == open.st_ino)
        return true;
    // Only a regular file of the same size is taken; the table in memory
    // stays as it is and the next writes go there.
    if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_size != fileSize)
        return false;
    m_file.close();
    return m_file.open(QIODevice::ReadWrite);
}

bool RemindersFile::writeBytes(int record, const QByteArray &bytes)
{
    m_gone = false;
    if (!isRecord(record) || !isWritable())
        return false;
    if (!stillInPlace()) {
        m_gone = true;
        return false;
    }
    return m_file.seek(recordOffset(record)) && m_file.write(bytes) == bytes.size() && m_file.flush();
}

bool RemindersFile::writeRecord(int record, const QString &text)
{
    return writeBytes(record, encodeRecord(text));
}

bool RemindersFile::clearRecord(int record)
{
    return writeBytes(record, clearedRecord());
}

} // namespace calendar
