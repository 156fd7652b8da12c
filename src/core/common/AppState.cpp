// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/AppState.h"

namespace common {

namespace {
// Remembers the first state made while none is registered, so that captions can find its language;
// its destructor clears the pointer.
const AppState *s_interface = nullptr;
}

AppState::AppState()
{
    if (!s_interface)
        s_interface = this;
}

AppState::~AppState()
{
    if (s_interface == this)
        s_interface = nullptr;
}

const AppState *AppState::interfaceState()
{
    return s_interface;
}

} // namespace common
