#include "platform/os/SettingsStore.h"

#include "platform/os/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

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
std::optional<QString> RawIniValue(const QString& path, const QString& section, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    bool inSection = false;
    std::optional<QString> found;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        if (line.startsWith(QChar(0xFEFF))) // a byte-order mark left by an editor
            line.remove(0, 1);
        line = line.trimmed();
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

// QSettings never writes a ";" outside quotes, and writes every backslash as one of its
// escapes. A value that breaks either rule was typed into the file by hand, where
// "c:\Skins\azul.skn" or a password with ";" means what it says; QSettings would drop the
// backslashes and cut the value at the ";".
bool IsHandTyped(const QString& raw)
{
    if (raw.startsWith(QLatin1Char('"')))
        return false;
    static const QString escapes = QStringLiteral("abfnrtv\"?'\\x01234567");
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char(';'))
            return true;
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= raw.size() || !escapes.contains(raw.at(i + 1)))
                return true;
            ++i;
        }
    }
    return false;
}

QString AsText(const QVariant& v, const QString& path, const QString& section, const QString& key)
{
    const std::optional<QString> raw = RawIniValue(path, section, key);
    // A line that QSettings did not see stands after a hand-typed one ending in "\", which
    // it takes as a line continuation.
    if (raw && (IsHandTyped(*raw) || !v.isValid()))
        return *raw;
    if (!v.isValid())
        return {};
    // A hand-edited value with unquoted commas comes back as a list: every value is a text.
    if (v.typeId() == QMetaType::QStringList)
        return raw.value_or(QString());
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
