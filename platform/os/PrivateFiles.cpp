/*
 * Creates folders and files with owner-only permissions and tests the owner's write bit. Creation
 * tolerates another process making the same entry first: after a failed attempt the path is looked
 * at again, and it counts as success if the right kind of entry is there.
 */
#include "platform/os/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace os::detail {

namespace {
constexpr QFileDevice::Permissions kPrivateDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

bool MakePrivateDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    // The absolute, cleaned path makes absolutePath() the parent, so the recursion climbs until it
    // meets an existing folder or the root, where parent equals clean.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QFileInfo info(clean);
    if (info.isDir())
        return true;
    if (info.exists())
        return false;
    const QString parent = info.absolutePath();
    if (parent != clean && !MakePrivateDir(parent))
        return false;
    QDir dir;
    if (!dir.mkdir(clean, kPrivateDir) && !QFileInfo(clean).isDir())
        return false;
    // mkdir's mode passes through the umask; set it exactly.
    QFile::setPermissions(clean, kPrivateDir);
    return QFileInfo(clean).isDir();
}

bool CreatePrivateFile(const QString& path)
{
    QFileInfo info(path);
    if (info.exists())
        return info.isFile();
    QFile file(path);
    // NewOnly fails if the file appeared after the check above, so its content is never truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile))
        return QFileInfo(path).isFile();
    file.close();
    return file.setPermissions(kPrivateFile);
}

bool IsWritableByOwner(const QString& path)
{
    QFileInfo info(path);
    return info.exists() && (info.permissions() & QFileDevice::WriteOwner) && info.isWritable();
}

}  // namespace os::detail
