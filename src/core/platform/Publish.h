// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

struct Publication {
    enum class Outcome {
        Published,    // from is now to; from is gone
        TargetExists, // something is at to already; both were left as they are
        Failed,       // nothing moved; error holds the system's text
    };
    Outcome outcome = Outcome::Failed;
    QString error;
    int errorNumber = 0; // errno of a failure
};

// Gives the finished file at from the name to, in the same folder, without
// ever replacing a file at to, and makes the new name durable (the folder is
// synced). Used to publish a file that was written whole under a temporary
// name, so that to either does not exist or is complete.
Publication publishNew(const QString &from, const QString &to);

// Flushes the file at path to the disk; false when it cannot be opened or synced.
bool syncFile(const QString &path);

} // namespace platform
