#include "core/platform/SingleInstance.h"

namespace platform {

SingleInstance::SingleInstance(const QString &lockPath) : m_lock(lockPath)
{
    // Never goes stale by age: only a dead owner frees it.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    // tryLock() removes a lock whose owning process no longer exists.
    return m_lock.tryLock(0);
}

} // namespace platform
