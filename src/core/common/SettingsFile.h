// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/Module1.h"

#include <QFile>
#include <QString>

#include <variant>

namespace common {

enum class SettingsField {
    MainLeft,
    MainTop,
    CalendarLeft,
    CalendarTop,
    LastRunDate,
    PopupOnTop,
    PopupLeft,
    PopupTop,
    Language
};

// wexli.dat: 91 bytes of fixed fields at 1-based byte positions,
// little-endian signed integers, the date as 10 characters of Windows-1250
// text. Bytes between the fields are never written.
namespace SettingsLayout {
constexpr qint64 fileSize = 91;
constexpr int dateLength = 10;

// One field: where it lies, how many bytes it takes, the member of Settings
// that holds it, and its value in a new file (a text field starts as width
// zero characters). Reading, writing and the defaults all follow this table.
struct Field {
    SettingsField id;
    qint64 position;
    int width;
    std::variant<qint32 Module1::Settings::*, qint16 Module1::Settings::*, QString Module1::Settings::*> member;
    qint32 initial;
};

using S = Module1::Settings;
// In the order of the file, which is also the order of SettingsField.
inline constexpr Field fields[] = {
    {SettingsField::MainLeft, 1, 4, &S::mainLeft, 0},
    {SettingsField::MainTop, 10, 4, &S::mainTop, 0},
    {SettingsField::CalendarLeft, 20, 4, &S::calendarLeft, 0},
    {SettingsField::CalendarTop, 30, 4, &S::calendarTop, 0},
    {SettingsField::LastRunDate, 40, dateLength, &S::lastRunDate, 0},
    {SettingsField::PopupOnTop, 60, 2, &S::popupOnTop, 0},
    {SettingsField::PopupLeft, 70, 4, &S::popupLeft, 0},
    {SettingsField::PopupTop, 80, 4, &S::popupTop, 0},
    {SettingsField::Language, 90, 2, &S::language, 1},
};

constexpr const Field &field(SettingsField id)
{
    return fields[int(id)];
}

// The table is what the file says: rows in field order, widths that fit
// their members, no overlaps, the last field ending the file.
constexpr bool consistent()
{
    qint64 end = 1;
    for (int i = 0; i < int(std::size(fields)); ++i) {
        const Field &f = fields[i];
        const int width = f.member.index() == 0 ? 4 : f.member.index() == 1 ? 2 : dateLength;
        if (int(f.id) != i || f.width != width || f.position < end)
            return false;
        end = f.position + f.width;
    }
    return end == fileSize + 1;
}
static_assert(consistent());
} // namespace SettingsLayout

// The settings file, held open from start-up to exit.
class SettingsFile final {
public:
    // Opens the file for reading and writing, creating it (owner-only) when
    // missing. existed tells whether it was there before.
    bool open(const QString &path, bool *existed);
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }

    // Reads every field that the file holds whole; the others keep the
    // values given in settings. Never changes the file.
    void read(Module1::Settings &settings);
    // Writes the fields in the order of the layout.
    bool writeAll(const Module1::Settings &settings);
    bool write(SettingsField field, const Module1::Settings &settings);

    // Decodes one buffer the way read() does (also used by the fuzz target).
    static void parse(const QByteArray &bytes, Module1::Settings &settings);

    // Writes the calendar window's place through a short opening of its own.
    static bool writeCalendarPlace(const QString &path, qint32 left, qint32 top);

    // Cuts or pads a date text with blanks to the stored 10 characters.
    static QString fitDate(const QString &text);

    // What the user is told when a write into the file at path failed.
    static QString notWrittenMessage(const QString &path);

private:
    QFile m_file;
};

} // namespace common
