// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/PeerCheck.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

// Asks the kernel for the peer's credentials and compares effective user ids; a negative
// descriptor, a failed call or a short answer gives false.
bool peerIsThisUser(long long socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
        && peer.uid == ::geteuid();
}

} // namespace platform
