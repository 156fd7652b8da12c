// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/YearlyMarks.h"

#include "core/common/Captions.h"
#include "core/platform/FileSafety.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace calendar {

namespace {

// Keeps the day slots marked as yearly in a bitset and converts that set to and from a small
// line-based text file. Loading checks the path, reads a bounded number of bytes and hands them to
// decode, which empties the set and refills it through setMarked. Saving runs encode and replaces
// the file through a QSaveFile. Parsing, lookup and marking share one calendar check, so a slot
// that no year has cannot enter the set.
const QByteArray header = QByteArrayLiteral("wexli yearly marks 1");

// "MM-DD" of a day that some year has, or false.
bool parseLine(QByteArrayView line, int *month, int *day)
{
    // The length is settled before any character is read, so the fixed indexes below stay in
    // range; 3-15 or a line with a trailing blank is refused.
    if (line.size() != 5 || line[2] != '-')
        return false;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (int i : {0, 1, 3, 4})
        if (!digit(line[i]))
            return false;
    *month = (line[0] - '0') * 10 + (line[1] - '0');
    *day = (line[3] - '0') * 10 + (line[4] - '0');
    return isCalendarDay(*month, *day);
}

} // namespace

bool isCalendarDay(int month, int day)
{
    // 2000 is a leap year, so 29 February passes here while 30 February and 31 April do not.
    return month >= 1 && month <= 12 && day >= 1 && day <= QDate(2000, month, 1).daysInMonth();
}

QDate yearlyDay(int year, int month, int day)
{
    if (!isCalendarDay(month, day))
        return {};
    if (month == 2 && day == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    // Only 29 February depends on the year and it was dealt with above, so the month is long
    // enough for the day here.
    return QDate(year, month, day);
}

bool YearlyMarks::isMarked(int month, int day) const
{
    // The check must come first: it keeps the slot within 0..371, and bitset::test throws for an
    // index past the end. 15 March is slot 31 * 2 + 14 = 76.
    return isCalendarDay(month, day) && m_marks.test(size_t(slot(month, day)));
}

void YearlyMarks::setMarked(int month, int day, bool marked)
{
    if (isCalendarDay(month, day))
        m_marks.set(size_t(slot(month, day)), marked);
}

QByteArray YearlyMarks::encode() const
{
    QByteArray out = header + '\n';
    // Slots are visited in calendar order, so equal sets give the same bytes. 5 March comes out as
    // 03-05.
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day)
            if (isMarked(month, day))
                out += QByteArray::number(month).rightJustified(2, '0') + '-'
                    + QByteArray::number(day).rightJustified(2, '0') + '\n';
    return out;
}

YearlyMarks::Load YearlyMarks::decode(const QByteArray &bytes)
{
    // Emptied before any check, so a refused file leaves no marks behind from an earlier load.
    clear();
    if (bytes.size() > maxFileSize)
        return Load::Damaged;
    // A file cut short loses its last line break; a copy through a Windows
    // editor gains CRs.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // Text that ends in a line break splits into one extra empty piece. Only that one is dropped;
    // an empty line elsewhere counts as damage.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first() != header)
        return Load::Damaged;
    bool damaged = false;
    // A bad line does not stop the loop, and a repeated line only sets the same bit again.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        int month = 0;
        int day = 0;
        if (parseLine(lines.at(i), &month, &day))
            setMarked(month, day, true);
        else
            damaged = true;
    }
    return damaged ? Load::Damaged : Load::Loaded;
}

YearlyMarks::Load YearlyMarks::load(const QString &path)
{
    clear();
    const QFileInfo info(path);
    // exists() follows symbolic links, so a link to nowhere reports false; the second test keeps
    // such a link from passing as a missing file.
    if (!info.exists() && !info.isSymLink())
        return Load::Missing;
    if (platform::checkDataFile(path).problem != platform::FileCheck::Problem::None || !info.isFile())
        return Load::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Load::Unreadable;
    // One byte past the limit tells an oversized file from a full one.
    return decode(file.read(maxFileSize + 1));
}

bool YearlyMarks::save(const QString &path, QString *error) const
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (platform::checkDataFile(path).problem != platform::FileCheck::Problem::None)
        return fail(QStringLiteral("not a regular file of this user"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The temporary file, and so the file it becomes, is the owner's only.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray bytes = encode();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    // The old file is replaced only here; every return above leaves it in place.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

QString YearlyMarks::loadMessage(Load result, const QString &path, bool polish)
{
    switch (result) {
    case Load::Loaded:
    case Load::Missing: return {};
    case Load::Damaged:
        return common::caption(polish,
                               "Plik %1 jest uszkodzony. Przypomnienia zostały zachowane, ale część znaczników "
                               "„co roku” mogła zostać utracona.",
                               "The file %1 is damaged. The reminders are kept, but some of the \"every year\" "
                               "marks may be lost.")
            .arg(path);
    case Load::Unreadable: break;
    }
    return common::caption(polish,
                           "Nie można odczytać pliku %1. Przypomnienia zostały zachowane, ale znaczniki „co roku” "
                           "nie działają w tej sesji.",
                           "The file %1 cannot be read. The reminders are kept, but the \"every year\" marks do not "
                           "work in this session.")
        .arg(path);
}

QString YearlyMarks::saveMessage(const QString &path, const QString &error, bool polish)
{
    // Both values go into one arg call, so a %2 that happens to be part of the path is not
    // replaced by the error.
    return common::caption(polish, "Nie można zapisać znaczników „co roku” w pliku %1: %2.",
                           "The \"every year\" marks cannot be saved in the file %1: %2.")
        .arg(path, error);
}

} // namespace calendar
