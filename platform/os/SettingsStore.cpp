#include "platform/os/SettingsStore.h"

#include "platform/os/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace os {

namespace {

QString g_userRootForTests;
QString g_systemRootForTests;

QString UserRoot()
{
    if (!g_userRootForTests.isEmpty())
        return g_userRootForTests;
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
                                      QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKEY_CURRENT_USER")};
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
    if (!parts.isEmpty() && IsHive(parts.first())) {
        parts.removeFirst();
        if (!parts.isEmpty() && parts.first().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) == 0)
            parts.removeFirst();
    }
    if (parts.isEmpty())
        return {};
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
    return root + QLatin1Char('/') + parts.join(QLatin1Char('/')) + QStringLiteral(".ini");
}

bool UsableName(const QString& s)
{
    return !s.isEmpty() && !s.contains(QLatin1Char('/')) && !s.contains(QLatin1Char('\\')) && !s.contains(QChar(0));
}

// The text after "=" of a key as it stands in the file, for values that QSettings would read
// as something else than the text typed.
QString RawIniValue(const QString& path, const QString& section, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    bool inSection = false;
    QString found;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == header;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed() == key)
            found = line.mid(eq + 1).trimmed(); // the last one wins, as in QSettings
    }
    return found;
}

QString AsText(const QVariant& v, const QString& path, const QString& section, const QString& key)
{
    // A hand-edited value with unquoted commas comes back as a list: every value is a text.
    if (v.typeId() == QMetaType::QStringList)
        return RawIniValue(path, section, key);
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QString ReadFile(const QString& path, const QString& section, const QString& key, bool* ok)
{
    if (ok)
        *ok = false;
    if (path.isEmpty() || !UsableName(section) || !UsableName(key))
        return {};
    QFileInfo info(path);
    if (!info.exists()) {
        if (ok)
            *ok = true;
        return {};
    }
    if (!info.isFile() || !info.isReadable())
        return {};
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return {};
    const QString value = AsText(settings.value(section + QLatin1Char('/') + key), path, section, key);
    if (ok)
        *ok = true;
    return value;
}

} // namespace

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

QString SettingsStore::ReadSystemWide(const QString& application, const QString& section, const QString& key)
{
    return ReadFile(SystemFilePath(application), section, key, nullptr);
}

bool SettingsStore::Write(const QString& application, const QString& section, const QString& key, const QString& value)
{
    const QString path = UserFilePath(application);
    if (path.isEmpty() || !UsableName(section) || !UsableName(key))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!detail::MakePrivateDir(folder) || !detail::IsWritableByOwner(folder))
        return false;
    const bool existed = QFileInfo::exists(path);
    if (existed && (!QFileInfo(path).isFile() || !detail::IsWritableByOwner(path)))
        return false;
    // Made 0600 before the first value goes in; later saves keep the file's mode.
    if (!existed && !detail::CreatePrivateFile(path))
        return false;
    {
        QSettings settings(path, QSettings::IniFormat);
        // A file that does not parse is left as it is rather than rewritten without its values.
        if (settings.status() != QSettings::NoError || !settings.isWritable())
            return false;
        settings.setValue(section + QLatin1Char('/') + key, value);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void SettingsStore::SetRootsForTests(const QString& userConfigDir, const QString& systemConfigDir)
{
    g_userRootForTests = userConfigDir;
    g_systemRootForTests = systemConfigDir;
}

} // namespace os
