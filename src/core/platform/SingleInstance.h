// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// The data folder's lock file, held while the program runs so that a second
// start can tell a copy is running. The holder keeps an exclusive flock on
// it: the kernel lets go when the holder ends, however it ends, so a lock
// file that no live process holds (left empty by a power loss, holding
// garbage or the number of a process that is gone) is taken over. The file
// says, in QLockFile's form, which process on which computer holds it: a
// file that names another computer may be held there (a shared folder), and
// is left to the user.
class SingleInstance final {
public:
    enum class State {
        Unknown,     // acquire() not called yet
        Held,        // this object holds the lock
        RunningCopy, // a live process on this computer holds it
        OtherHost,   // the file names another computer: otherHost()
        Unreadable,  // not a regular file, or it cannot be opened: detail()
        CannotWrite, // the lock cannot be made (full disk, read-only folder): detail()
    };

    explicit SingleInstance(const QString &lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this object now holds the lock; state() tells why not.
    bool acquire();
    State state() const { return m_state; }
    QString path() const { return m_path; }
    QString otherHost() const { return m_otherHost; }
    QString detail() const { return m_detail; }

private:
    State tryOnce();
    QString m_path;
    State m_state = State::Unknown;
    QString m_otherHost;
    QString m_detail;
    int m_fd = -1;
};

} // namespace platform
