// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/Module1.h"
#include "core/common/ReminderTable.h"

#include <QString>

namespace common {

// What the windows share while the program runs. The program makes one and
// hands it to the windows that read or change it; a test makes its own.
// While it lives, the first one made is also the language that
// common::caption(polish, english) follows.
class AppState final {
public:
    AppState();
    ~AppState();
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

    // The fields of wexli.dat, in memory.
    Module1::Settings settings;
    QString settingsFilePath;
    QString remindersFilePath;
    // 1 while the autostart entry exists.
    qint16 autoStart = 0;
    // No alert pops up while this is true.
    bool alertShown = false;
    // kal.dat in memory: one stored reminder per day slot.
    common::ReminderTable ReminderTable;

    bool polish() const { return settings.language == 1; }

    // The state whose language the captions without an explicit choice
    // follow; null while none lives.
    static const AppState *interfaceState();
};

} // namespace common
