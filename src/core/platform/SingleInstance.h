#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace platform {

// Holds a lock file while the program runs, so a second start can tell that
// an instance is running. A lock left by a killed instance is taken over.
class SingleInstance final {
public:
    explicit SingleInstance(const QString &lockPath);
    // True when this process now holds the lock.
    bool acquire();
    // After a failed acquire(): true when another process holds the lock,
    // false when the lock file could not be written at all.
    bool heldElsewhere() const { return m_lock.error() == QLockFile::LockFailedError; }
    QString path() const { return m_lock.fileName(); }

private:
    QLockFile m_lock;
};

} // namespace platform
