#pragma once

#include "core/common/Module1.h"

#include <QFile>
#include <QString>

namespace common {

// wexli.dat: 91 bytes of fixed fields at 1-based byte positions,
// little-endian integers, the date as 10 characters of Windows-1250 text.
// Bytes between the fields are never written.
namespace SettingsLayout {
constexpr qint64 mainLeft = 1;      // 32-bit
constexpr qint64 mainTop = 10;      // 32-bit
constexpr qint64 calendarLeft = 20; // 32-bit
constexpr qint64 calendarTop = 30;  // 32-bit
constexpr qint64 lastRunDate = 40;  // 10 bytes
constexpr qint64 popupOnTop = 60;   // 16-bit
constexpr qint64 popupLeft = 70;    // 32-bit
constexpr qint64 popupTop = 80;     // 32-bit
constexpr qint64 language = 90;     // 16-bit
constexpr qint64 fileSize = 91;
constexpr int dateLength = 10;
} // namespace SettingsLayout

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

private:
    QFile m_file;
};

} // namespace common
