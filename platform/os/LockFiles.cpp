/*
 * Polls a QLockFile until it is taken or the time is up, clearing away old lock files without an
 * owner between tries. HasOwner tells those from files whose holder can be read.
 */
#include "platform/os/LockFiles.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace os::detail {

bool HasOwner(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString app;
    return lock.getLockInfo(&pid, &host, &app);
}

bool TakeLock(QLockFile& lock, int timeoutMs, int ownerlessMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        // Errors other than a held lock end the wait at once.
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        if (!HasOwner(lock)) {
            const QDateTime modified = QFileInfo(lock.fileName()).lastModified();
            if (modified.isValid() && qAbs(modified.msecsTo(QDateTime::currentDateTime())) >= ownerlessMs &&
                lock.removeStaleLockFile())
                continue;
        }
        // Checked after a try, so a timeout of 0 still makes one attempt.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

}  // namespace os::detail
