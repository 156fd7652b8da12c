#pragma once

#include "core/common/ReminderTable.h"

#include <QString>

#include <cstdint>

// State shared by the program's windows.
namespace Module1 {

// The fields of the settings file, in memory.
struct Settings {
    qint32 mainLeft = 0;
    qint32 mainTop = 0;
    qint32 calendarLeft = 0;
    qint32 calendarTop = 0;
    QString lastRunDate = QString(10, QChar(0)); // exactly 10 characters
    qint16 popupOnTop = 0;                       // -1 pinned, 0 not
    qint32 popupLeft = 0;
    qint32 popupTop = 0;
    qint16 language = 1; // 1 Polish, anything else English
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
