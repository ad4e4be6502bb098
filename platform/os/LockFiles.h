#pragma once

// Taking a QLockFile when its last holder may have been killed.

#include <QString>

class QLockFile;

namespace os::detail {

// Tries to take the lock for up to timeoutMs. Besides what QLockFile takes over itself (a
// holder whose process is gone), a lock file that names no owner (empty or damaged: its
// holder died between creating it and writing its name) is taken over once it is
// ownerlessMs old; a younger one may be a holder that is writing its name this instant.
bool TakeLock(QLockFile& lock, int timeoutMs, int ownerlessMs);

// The lock file names a holder (process, host, application).
bool HasOwner(const QLockFile& lock);

}  // namespace os::detail
