// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/ReminderTable.h"

#include <QString>

#include <cstdint>

// State shared by the program's windows.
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

inline Settings settings;
inline QString settingsFilePath;
inline QString remindersFilePath;
// 1 while the autostart entry exists.
inline qint16 autoStart = 0;
// No alert pops up while this is true.
inline bool alertShown = false;
inline common::ReminderTable ReminderTable;

} // namespace Module1
