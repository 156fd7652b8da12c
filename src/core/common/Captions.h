// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/AppState.h"

#include <QString>

// The one way to pick a text of the interface language: Polish unless the
// settings of the program's state choose English (any language value but 1).
namespace common {

inline bool polishInterface()
{
    const AppState *state = AppState::interfaceState();
    return !state || state->polish();
}

// Both texts are UTF-8 literals; polish says which one to take.
inline QString caption(bool polish, const char *polishText, const char *englishText)
{
    return QString::fromUtf8(polish ? polishText : englishText);
}

// The text of the language the settings hold now.
inline QString caption(const char *polishText, const char *englishText)
{
    return caption(polishInterface(), polishText, englishText);
}

} // namespace common
