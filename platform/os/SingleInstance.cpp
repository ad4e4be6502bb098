#include "platform/os/SingleInstance.h"

#include "platform/os/Paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

namespace os {

namespace {

QString LockFileName(const QString& name)
{
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_' || u == '.';
        clean += plain ? c : QLatin1Char('_');
    }
    if (clean.isEmpty())
        clean = QStringLiteral("instancia");
    return clean + QStringLiteral(".lock");
}

QString RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QFileInfo info(runtime);
        if (info.isAbsolute() && info.isDir())
            return info.absoluteFilePath();
    }
    return UserDataFolder();
}

constexpr qint64 kOwnerlessLockSeconds = 10;

bool HasOwner(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString app;
    return lock.getLockInfo(&pid, &host, &app);
}

} // namespace

SingleInstance::SingleInstance(const QString& name)
    : lock_(std::make_unique<QLockFile>(RuntimeFolder() + QLatin1Char('/') + LockFileName(name)))
{
    path_ = lock_->fileName();
    // A running copy holds its lock for as long as it runs, however long that is; only a lock
    // whose process is gone counts as stale.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return;
    // QLockFile writes its owner into the file as it creates it; a file that names no owner
    // some seconds later is what a crash or a full disk left behind, and would otherwise
    // keep the program from starting until someone deletes it.
    if (lock_->error() == QLockFile::LockFailedError && !HasOwner(*lock_)) {
        const QDateTime modified = QFileInfo(path_).lastModified();
        if (modified.isValid() && qAbs(modified.secsTo(QDateTime::currentDateTime())) >= kOwnerlessLockSeconds
            && lock_->removeStaleLockFile() && lock_->tryLock(0))
            return;
    }
    another_ = lock_->error() == QLockFile::LockFailedError;
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::AnotherInstanceRunning() const
{
    return another_;
}

QString SingleInstance::LockPath() const
{
    return path_;
}

} // namespace os
