#include "platform/os/SingleInstance.h"

#include "platform/os/LockFiles.h"
#include "platform/os/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

QString LockFileName(const QString& name)
{
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           u == '-' || u == '_' || u == '.';
        clean += plain ? c : QLatin1Char('_');
    }
    if (clean.isEmpty())
        clean = QStringLiteral("instancia");
    return clean + QStringLiteral(".lock");
}

// Only the user may create or remove files in it: anyone else could fake or steal the lock.
bool IsPrivateFolder(const QString& folder)
{
    struct stat st {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The folder for the lock, or "" with *problem set.
QString RuntimeFolder(QString* problem)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QFileInfo info(runtime);
        if (info.isAbsolute() && IsPrivateFolder(info.absoluteFilePath()))
            return info.absoluteFilePath();
    }
    const QString data = UserDataFolder();
    if (!QFileInfo(data).isDir()) {
        *problem = QStringLiteral("no se puede crear la carpeta %1").arg(data);
        return {};
    }
    if (!IsPrivateFolder(data)) {
        struct stat st {};
        // The data folder is the console's own: one left open to others is closed again.
        if (::stat(QFile::encodeName(data).constData(), &st) != 0 || st.st_uid != ::geteuid() ||
            ::chmod(QFile::encodeName(data).constData(), S_IRWXU) != 0) {
            *problem = QStringLiteral("la carpeta %1 no es privada del usuario").arg(data);
            return {};
        }
    }
    return data;
}

bool ProcessRuns(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

constexpr int kOwnerlessLockMs = 10000;

}  // namespace

SingleInstance::SingleInstance(const QString& name)
{
    QString problem;
    const QString folder = RuntimeFolder(&problem);
    path_ = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + LockFileName(name);
    const auto fail = [this](const QString& why) {
        problem_ = QStringLiteral("No se puede comprobar si el sistema ya está en ejecución: ") + why +
                   QLatin1Char('.');
    };
    if (path_.isEmpty()) {
        fail(problem);
        return;
    }
    const QFileInfo existing(path_);
    if (existing.isDir()) {
        fail(QStringLiteral("en %1 hay una carpeta en lugar del archivo de bloqueo").arg(path_));
        return;
    }
    if (existing.exists() && !existing.isFile()) {
        fail(QStringLiteral("%1 no es un archivo común").arg(path_));
        return;
    }
    lock_ = std::make_unique<QLockFile>(path_);
    // A running copy holds its lock for as long as it runs, however long that is; only a lock
    // whose process is gone counts as stale.
    lock_->setStaleLockTime(0);
    if (detail::TakeLock(*lock_, 0, kOwnerlessLockMs))
        return;
    if (lock_->error() != QLockFile::LockFailedError) {
        fail(QStringLiteral("no se puede crear el archivo de bloqueo %1").arg(path_));
        return;
    }
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock_->getLockInfo(&pid, &host, &app)) {
        const bool here = host.isEmpty() || host == QSysInfo::machineHostName();
        if (here && ProcessRuns(pid)) {
            another_ = true;
            return;
        }
        // Another computer's copy runs on that computer, not here.
        if (!here && lock_->removeStaleLockFile() && lock_->tryLock(0))
            return;
    } else {
        const QDateTime modified = QFileInfo(path_).lastModified();
        if (modified.isValid() && qAbs(modified.msecsTo(QDateTime::currentDateTime())) < kOwnerlessLockMs) {
            another_ = true;  // a copy starting this instant has not written its name yet
            return;
        }
    }
    fail(QStringLiteral("el archivo de bloqueo %1 no se puede reemplazar").arg(path_));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::AnotherInstanceRunning() const
{
    return another_;
}

QString SingleInstance::Problem() const
{
    return problem_;
}

QString SingleInstance::LockPath() const
{
    return path_;
}

}  // namespace os
