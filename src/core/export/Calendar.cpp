// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/Calendar.h"

#include "core/platform/LineBreaks.h"

#include <QDate>

namespace exporting {

namespace {

// Builds the iCalendar bytes from the reminder table. calendarText walks the table by month and
// day, makes an event of each filled cell whose date can be read, and counts the filled cells
// whose date cannot. Reminder text goes through escapeText first, which leaves it on one logical
// line, and then through foldLine, which works on UTF-8 bytes and adds the line ending. No caller
// may append CR LF itself.
QString dateValue(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // The switch knows only '\n' as a break, so breaks are brought to LF first; a CR left over
    // would become a blank.
    for (const QChar c : platform::LineBreaks::toLf(text)) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case ';': out += QLatin1String("\\;"); break;
        case ',': out += QLatin1String("\\,"); break;
        case '\n': out += QLatin1String("\\n"); break;
        default:
            // Other control characters are not allowed in a TEXT value.
            out += (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F ? QChar(u' ') : c;
        }
    }
    return out;
}

QByteArray foldLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    // Each fold adds three bytes and follows at least 71 bytes of text, so one per 70 is enough
    // room; the last 2 are for the closing CR LF.
    out.reserve(bytes.size() + bytes.size() / 70 * 3 + 2);
    int width = 0; // octets on the current physical line
    for (qsizetype i = 0; i < bytes.size();) {
        // A UTF-8 sequence stays whole on one line.
        qsizetype n = 1;
        while (i + n < bytes.size() && (uchar(bytes.at(i + n)) & 0xC0) == 0x80)
            ++n;
        // The limit leaves out the CR LF. With 74 octets on the line, a two-byte letter would make
        // 76, so the fold goes before it; the new line starts at 1 because its leading blank
        // counts.
        if (width + n > 75) {
            out += "\r\n ";
            width = 1;
        }
        out.append(bytes.constData() + i, n);
        width += int(n);
        i += n;
    }
    out += "\r\n";
    return out;
}

CalendarText calendarText(const common::ReminderTable &reminders, const QDateTime &stamp)
{
    using common::ReminderTable;
    CalendarText result;
    QByteArray &out = result.bytes;
    const QString dtstamp = stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    for (const char *line : {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//wexli//wexli reminders//EN",
                             "CALSCALE:GREGORIAN", "METHOD:PUBLISH"})
        out += foldLine(QLatin1String(line));
    for (int month = 1; month < ReminderTable::months; ++month) {
        for (int day = 1; day < ReminderTable::days; ++day) {
            const QString &cell = reminders.cell(month, day);
            if (cell.isEmpty())
                continue;
            const QDate date = QDate::fromString(ReminderTable::dateStamp(cell), QStringLiteral("yyyy-MM-dd"));
            if (!date.isValid()) {
                ++result.skipped;
                continue;
            }
            const QString text = escapeText(ReminderTable::reminderText(cell));
            // The date and the day slot: the same reminder keeps its identifier in every export.
            out += foldLine(QStringLiteral("BEGIN:VEVENT"));
            // The slot counts 31 days to a month, so 15 March is 31 * 2 + 15 = 77. It keeps two
            // cells with the same stored date apart, and since the text plays no part, rewording a
            // reminder does not change its identifier.
            out +=
                foldLine(QStringLiteral("UID:reminder-%1-%2@wexli").arg(dateValue(date)).arg(31 * (month - 1) + day));
            out += foldLine(QStringLiteral("DTSTAMP:") + dtstamp);
            out += foldLine(QStringLiteral("DTSTART;VALUE=DATE:") + dateValue(date));
            // DTEND is the first day after the event: a reminder on 20241231 ends on 20250101.
            out += foldLine(QStringLiteral("DTEND;VALUE=DATE:") + dateValue(date.addDays(1)));
            out += foldLine(QStringLiteral("SUMMARY:") + text);
            out += foldLine(QStringLiteral("TRANSP:TRANSPARENT"));
            if (ReminderTable::notifyFlag(cell) == QLatin1String("1")) {
                out += foldLine(QStringLiteral("BEGIN:VALARM"));
                out += foldLine(QStringLiteral("ACTION:DISPLAY"));
                out += foldLine(QStringLiteral("DESCRIPTION:") + text);
                out += foldLine(QStringLiteral("TRIGGER;RELATED=START:PT0S"));
                out += foldLine(QStringLiteral("END:VALARM"));
            }
            out += foldLine(QStringLiteral("END:VEVENT"));
            ++result.events;
        }
    }
    out += foldLine(QStringLiteral("END:VCALENDAR"));
    return result;
}

} // namespace exporting
