// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Whether the process at the other end of a connected local socket runs as
// this process's user, as the kernel recorded it when the connection was
// made (SO_PEERCRED); false when it cannot tell.
bool peerIsThisUser(long long socketDescriptor);

} // namespace platform
