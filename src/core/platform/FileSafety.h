// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// Whether a folder can be trusted with the user's files, as ssh trusts the
// folder of a key: it belongs to this user, and nobody else can add,
// replace or remove its entries (others cannot write it, and a group that
// can has no members besides the owner, as with the user's own group that
// umask 002 leaves writable).
struct FolderCheck {
    enum class Problem {
        None,
        Unusable,         // missing or not a folder; detail holds the system's text
        OwnedByOther,     // who: the owner
        WritableByOthers, // every user can write it
        WritableByGroup,  // who: the group, which has other members
    };
    Problem problem = Problem::None;
    QString who;
    QString detail;
};
FolderCheck checkPrivateFolder(const QString &path);

// Whether a data file in a trusted folder may be opened: missing, a regular
// file, or a symbolic link that this user made (the owner's choice) to one
// or to a place where the file is still to be made. A link that another user
// planted is never followed for writing, and a named pipe, a device or a
// socket is never opened (a pipe would hold the program). A folder of that
// name passes: opening it fails at once, and the file's own error path
// reports it.
struct FileCheck {
    enum class Problem {
        None,
        NotRegular,  // a named pipe, a device, a socket
        ForeignLink, // who: the link's owner
    };
    Problem problem = Problem::None;
    QString who;
};
FileCheck checkDataFile(const QString &path);

// Why a file that exists cannot be written, for a file the engine could
// open for reading only.
enum class WriteBlock {
    Permissions,        // its mode
    Immutable,          // marked so (chattr +i)
    ReadOnlyFileSystem, // mounted read-only
};
WriteBlock writeBlock(const QString &path);

} // namespace platform
