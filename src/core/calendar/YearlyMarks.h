// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <bitset>

namespace calendar {

// The day slots whose reminder comes back on its month and day every year.
// kal.dat has no room for the mark (its records keep their layout), so the
// marks live in a file of their own in the data folder:
//
//   wexli yearly marks 1\n     the header, exactly so
//   MM-DD\n                    one line per marked slot, e.g. 03-15
//
// A missing file means no marks. A damaged one costs only marks, never a
// reminder: the lines that still read are kept and the caller is told.
class YearlyMarks final {
public:
    static inline const QString fileName = QStringLiteral("yearly.dat");
    // More than every slot written out several times over is not this file.
    static constexpr qint64 maxFileSize = 16 * 1024;

    enum class Load {
        Loaded,
        Missing,    // no file: no marks, nothing to say
        Damaged,    // read what could be read; the rest of the marks are lost
        Unreadable, // there but cannot be read (permissions, a folder, a pipe)
    };

    bool isMarked(int month, int day) const;
    // Slots that no year has (30 February, 31 April) are never marked.
    void setMarked(int month, int day, bool marked);
    bool isEmpty() const { return m_marks.none(); }
    void clear() { m_marks.reset(); }
    bool operator==(const YearlyMarks &other) const { return m_marks == other.m_marks; }

    QByteArray encode() const;
    // Replaces the marks with what bytes hold.
    Load decode(const QByteArray &bytes);

    Load load(const QString &path);
    // Writes the whole file under a temporary name and then renames it over
    // the old one, owner-only, so that the file is always whole. On failure
    // the file is as it was and error holds the reason.
    bool save(const QString &path, QString *error = nullptr) const;

    // What the user is told after a load, or empty when nothing went wrong.
    static QString loadMessage(Load result, const QString &path, bool polish);
    static QString saveMessage(const QString &path, const QString &error, bool polish);

private:
    static int slot(int month, int day) { return 31 * (month - 1) + (day - 1); }
    std::bitset<372> m_marks;
};

// Whether a month and day exists in some year (29 February does).
bool isCalendarDay(int month, int day);

// The day a yearly slot falls on in a year: 29 February in a common year
// falls on 28 February, so that a leap-day birthday is not skipped for three
// years. Invalid for slots that no year has.
QDate yearlyDay(int year, int month, int day);

} // namespace calendar
