/*
 * Turns an application name into an INI path below the user's or the system's root, and reads or
 * changes one value in that file. Reads and writes both go through Load, which answers with a
 * document or with a Spanish text saying why there is none; a missing file is an empty document,
 * not a problem. Write checks names and value, prepares the folder, takes the lock, loads the file
 * under it and replaces it as a whole. No contents are kept between calls; the shared state is the
 * pair of test roots.
 */
#include "platform/os/SettingsStore.h"

#include "platform/os/IniText.h"
#include "platform/os/LockFiles.h"
#include "platform/os/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

QString g_userRootForTests;
QString g_systemRootForTests;

QString UserRoot()
{
    if (!g_userRootForTests.isEmpty())
        return g_userRootForTests;
    // The generic location adds no program name of its own, so programs that pass the same
    // application name share one file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SystemRoot()
{
    if (!g_systemRootForTests.isEmpty())
        return g_systemRootForTests;
    return QStringLiteral("/etc/xdg");
}

bool IsHive(const QString& c)
{
    static const QStringList hives = {QStringLiteral("HKLM"), QStringLiteral("HKCU"),
                                      QStringLiteral("HKEY_LOCAL_MACHINE"),
                                      QStringLiteral("HKEY_CURRENT_USER")};
    for (const QString& h : hives)
        if (c.compare(h, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The application name as folders and a file name; empty when it is not usable.
QStringList Components(const QString& application)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    QStringList parts = application.split(separators);
    // SOFTWARE is dropped only right after a hive: "HKLM\SOFTWARE\A\B" and "A/B" both give A, B,
    // while "SOFTWARE\A" keeps its two parts. "HKCU\Software" alone leaves nothing and is refused.
    if (!parts.isEmpty() && IsHive(parts.first())) {
        parts.removeFirst();
        if (!parts.isEmpty() && parts.first().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) == 0)
            parts.removeFirst();
    }
    if (parts.isEmpty())
        return {};
    // An empty name and a leading, trailing or doubled separator all yield an empty part. Refusing
    // those along with "." and ".." keeps the joined path from climbing out of the root.
    for (const QString& p : parts) {
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..") || p.contains(QChar(0)))
            return {};
    }
    return parts;
}

QString FilePath(const QString& root, const QString& application)
{
    const QStringList parts = Components(application);
    if (parts.isEmpty() || root.isEmpty())
        return {};
    // The last part names the file and the others are folders: root "/etc/xdg" with "A\B" gives
    // "/etc/xdg/A/B.ini".
    return root + QLatin1Char('/') + parts.join(QLatin1Char('/')) + QStringLiteral(".ini");
}

bool UsableName(const QString& s)
{
    return !s.isEmpty() && !s.contains(QLatin1Char('/')) && !s.contains(QLatin1Char('\\')) &&
           !s.contains(QChar(0));
}

// Larger than any settings file: a bigger one is not read into memory.
constexpr qint64 kMaxFileSize = 1024 * 1024;

// The document may be used only while problem is empty. A problem comes only with exists set, so a
// missing file leaves both at their defaults.
struct Loaded {
    bool exists = false;
    QString problem;  // Spanish; empty when the file is missing or was read and understood
    ini::Document doc;
};

Loaded Load(const QString& path)
{
    Loaded l;
    const QFileInfo info(path);
    // QFileInfo::exists follows links and is false for a dangling one. Asking for the link too
    // makes it end as "not a regular file" below, instead of passing for a missing file that Write
    // would create.
    if (!info.exists() && !info.isSymLink())
        return l;
    l.exists = true;
    if (info.isDir()) {
        l.problem = QStringLiteral("es una carpeta, no un archivo");
        return l;
    }
    // Tested before the open, because opening a FIFO for reading waits until someone writes to it.
    if (!info.isFile()) {
        l.problem = QStringLiteral("no es un archivo común");
        return l;
    }
    // The owner's read bit counts also for root, as the write bit does.
    if (!(info.permissions() & QFileDevice::ReadOwner) || !info.isReadable()) {
        l.problem = QStringLiteral("no tiene permiso de lectura");
        return l;
    }
    if (info.size() > kMaxFileSize) {
        l.problem = QStringLiteral("es demasiado grande para ser un archivo de configuración");
        return l;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        l.problem = QStringLiteral("no se pudo abrir (%1)").arg(file.errorString());
        return l;
    }
    // The read has its own bound, as the file may have grown since its size was checked.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    // Without this test a failed read would look like a short or empty file, and Write would then
    // save that in place of the real contents.
    if (file.error() != QFileDevice::NoError) {
        l.problem = QStringLiteral("no se pudo leer (%1)").arg(file.errorString());
        return l;
    }
    l.doc = ini::Parse(bytes);
    l.problem = l.doc.error;
    return l;
}

QString ReadFile(const QString& path, const QString& section, const QString& key, bool* ok)
{
    if (ok)
        *ok = false;
    if (path.isEmpty() || !UsableName(section) || !UsableName(key))
        return {};
    const Loaded l = Load(path);
    if (!l.problem.isEmpty())
        return {};
    if (ok)
        *ok = true;
    // An absent value becomes "", so the caller cannot tell it from one stored empty.
    return l.exists ? ini::Value(l.doc, section, key).value_or(QString()) : QString();
}

// Returns false in every case, so that a caller can set the reason and leave in one statement.
bool Refuse(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

}  // namespace

QString SettingsStore::UserFilePath(const QString& application)
{
    return FilePath(UserRoot(), application);
}

QString SettingsStore::SystemFilePath(const QString& application)
{
    return FilePath(SystemRoot(), application);
}

QString SettingsStore::Read(const QString& application, const QString& section, const QString& key, bool* ok)
{
    return ReadFile(UserFilePath(application), section, key, ok);
}

QString SettingsStore::ReadSystemWide(const QString& application, const QString& section, const QString& key,
                                      bool* ok)
{
    return ReadFile(SystemFilePath(application), section, key, ok);
}

QString SettingsStore::ReadProblem(const QString& application, bool systemWide)
{
    const QString path = systemWide ? SystemFilePath(application) : UserFilePath(application);
    // Load would take an empty path for a missing file and report no problem, so an unusable name
    // is caught first.
    if (path.isEmpty())
        return QStringLiteral("el nombre de la aplicación no es válido");
    return Load(path).problem;
}

bool SettingsStore::Write(const QString& application, const QString& section, const QString& key,
                          const QString& value, QString* reason)
{
    const QString path = UserFilePath(application);
    if (path.isEmpty() || !UsableName(section) || !UsableName(key))
        return Refuse(reason, QStringLiteral("el nombre del ajuste no es válido"));
    // These checks come before the disk is touched: a refused name or value leaves no folder or
    // lock file behind.
    for (const QString& problem :
         {ini::NameProblem(section, true), ini::NameProblem(key, false), ini::ValueProblem(value)})
        if (!problem.isEmpty())
            return Refuse(reason, problem);
    // The folder must exist before the lock is tried, since the lock file lies beside the INI
    // file.
    const QString folder = QFileInfo(path).absolutePath();
    if (!detail::MakePrivateDir(folder) || !detail::IsWritableByOwner(folder))
        return Refuse(reason,
                      QStringLiteral("la carpeta %1 no se puede crear o no admite escritura").arg(folder));

    // One writer at a time, so that two consoles saving at once keep both values.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!detail::TakeLock(lock, 5000, 1000))
        return Refuse(reason, lock.error() == QLockFile::LockFailedError
                                  ? QStringLiteral("otro programa está grabando el archivo de configuración")
                                  : QStringLiteral("no se puede crear el bloqueo de %1").arg(path));
    // Loaded only once the lock is held: a document read earlier could lack a value another writer
    // has just saved, and the rewrite would lose it.
    const Loaded current = Load(path);
    if (current.exists) {
        // A file that cannot be read or understood is left as it is rather than rewritten
        // without what it holds.
        if (!current.problem.isEmpty())
            return Refuse(reason, current.problem);
        // Replacing a file by renaming needs rights on the folder, not on the file, so the file's
        // own read-only mark is tested here.
        if (!detail::IsWritableByOwner(path))
            return Refuse(reason, QStringLiteral("el archivo es de solo lectura"));
    }
    const QByteArray bytes = ini::WithValue(current.doc, section, key, value);
    // Saving a value that is already there leaves the file untouched, its permissions included.
    if (current.exists && bytes == current.doc.bytes)
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Refuse(reason, QStringLiteral("no se pudo grabar (%1)").arg(file.errorString()));
    // The new file is private from its first byte on; an old one readable by others is closed.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // commit renames the temporary file over the old one. If it is not reached or fails, the old
    // file stays whole.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Refuse(reason, QStringLiteral("no se pudo grabar (%1)").arg(file.errorString()));
    return true;
}

SettingsStore::Exposure SettingsStore::CloseToOthers(const QString& application)
{
    const QString path = UserFilePath(application);
    struct stat st {};
    // The mask covers every group and other bit: 0640 leaves 040 and goes on to be closed, 0600
    // leaves 0 and is private.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & 077) == 0)
        return Exposure::Private;
    // Comes before chmod because root could change another user's file, and the answer would then
    // be Closed.
    if (st.st_uid != ::geteuid())
        return Exposure::NotOwner;
    if (::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) != 0)
        return Exposure::CannotClose;
    return Exposure::Closed;
}

void SettingsStore::SetRootsForTests(const QString& userConfigDir, const QString& systemConfigDir)
{
    g_userRootForTests = userConfigDir;
    g_systemRootForTests = systemConfigDir;
}

}  // namespace os
