// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

// The settings record of the program; common::AppState holds the one in use.
namespace Module1 {

// The fields of the settings file, in memory. A new value holds the
// defaults of a new file, taken from the file's table (SettingsFile.h).
struct Settings {
    Settings();
    qint32 mainLeft;
    qint32 mainTop;
    qint32 calendarLeft;
    qint32 calendarTop;
    QString lastRunDate; // exactly 10 characters
    qint16 popupOnTop;   // -1 pinned, 0 not
    qint32 popupLeft;
    qint32 popupTop;
    qint16 language; // 1 Polish, anything else English
};

} // namespace Module1
