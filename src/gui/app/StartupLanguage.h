// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace app {

// The interface language the settings file at path holds (true: Polish),
// read before start-up reads the settings, so that its early messages can
// speak the user's language. Empty when there is no regular file that
// holds the field. Never creates or changes the file, and never waits on a
// named pipe in its place.
std::optional<bool> storedPolish(const QString &settingsPath);

// Whether the desktop speaks Polish: the first language of its messages
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) is Polish. What a first start, with
// no settings file yet, takes.
bool desktopPolish();

} // namespace app
