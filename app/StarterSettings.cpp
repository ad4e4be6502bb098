// The settings that point the console at the starter databases.

#include "app/StarterDatabases.h"
#include "app/StarterParts.h"

#include "foundation/basGeneral.h"
#include "platform/ado/Connection.h"
#include "platform/os/Paths.h"
#include "platform/os/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace starter {

namespace {

const QString kRutas = QStringLiteral("Rutas");

QString Application(const QString& strSistema)
{
    return basGeneral::RaizConfiguracionDe(strSistema);
}

// The value the starter databases need under a key, and whether a current one names them.
struct Setting {
    const char* key;
    QString value;
    bool compared;  // a different value names something else; false: only filled in when missing
};

// Tells whether a setting already leads to the starter databases. A Server that is not a folder
// does not; folder paths are compared after cleaning, so /srv/datos/ and /srv/x/../datos both
// match /srv/datos. For the other keys, spaces at the ends are ignored as well as case: "
// Principal " matches principal.
bool NamesTheStarter(const Setting& s, const QString& current)
{
    if (QLatin1String(s.key) == QLatin1String("Server"))
        return ado::Connection::isFolderServer(current) &&
               QDir::cleanPath(ado::Connection::serverFolder(current)) == QDir::cleanPath(s.value);
    // The server matches database names without regard to case.
    return current.trimmed().compare(s.value, Qt::CaseInsensitive) == 0;
}

// The file as it was, beside it and as private as the file itself, written whole under a
// name of its own: a run killed after its copy, rerun within the second, keeps both.
bool KeepAside(const QString& path, QString* backup)
{
    const QString stamp = path + QStringLiteral(".anterior-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    *backup = stamp;
    for (int n = 2; QFileInfo::exists(*backup); ++n)
        *backup = stamp + QLatin1Char('-') + QString::number(n);
    QFile in(path);
    QSaveFile out(*backup);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray contents = in.readAll();
    return out.write(contents) == contents.size() && out.commit();
}

}  // namespace

bool SettingsPresent(const QString& strSistema)
{
    for (const char* key : {"Server", "DataBase", "DataBaseContabilidad", "DataBaseSistema", "User"}) {
        if (os::SettingsStore::Read(Application(strSistema), kRutas, QString::fromLatin1(key)).isEmpty())
            return false;
    }
    return true;
}

QString DataFolder(const QString& strSistema, const QString& folder)
{
    // A relative path is resolved against the process's current directory: datos, when started
    // from /srv, gives /srv/datos. The settings are not consulted in this case.
    if (!folder.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const QString server = os::SettingsStore::Read(Application(strSistema), kRutas, QStringLiteral("Server"));
    if (ado::Connection::isFolderServer(server))
        return ado::Connection::serverFolder(server);
    return os::UserDataFolder() + QStringLiteral("/datos");
}

namespace parts {

bool PlanSettings(const QString& strSistema, const QString& folder, bool point, SettingsPlan* plan,
                  QString* error)
{
    const QString app = Application(strSistema);
    const QString problem = os::SettingsStore::ReadProblem(app);
    if (!problem.isEmpty()) {
        *error = QStringLiteral("No se puede leer el archivo de configuración %1: %2")
                     .arg(os::SettingsStore::UserFilePath(app), problem);
        return false;
    }
    // One database for both roles: the windows maintain what sign-in reads.
    const Setting settings[] = {
        {"Server", folder, true},
        {"DataBase", QString::fromLatin1(kBaseSeguridad), true},
        {"DataBaseContabilidad", QString::fromLatin1(kBaseContabilidad), true},
        {"DataBaseSistema", QString::fromLatin1(kBaseSeguridad), true},
        {"User", QStringLiteral("seguridad"), false},
    };
    *plan = SettingsPlan();
    QList<const Setting*> elsewhere;
    for (const Setting& s : settings) {
        const QString key = QString::fromLatin1(s.key);
        const QString current = os::SettingsStore::Read(app, kRutas, key);
        QString standing = current;
        if (current.isEmpty()) {
            plan->write.append({key, s.value});
            standing = s.value;
        } else if (s.compared && !NamesTheStarter(s, current)) {
            if (point) {
                plan->write.append({key, s.value});
                plan->pointed << key + QLatin1Char('=') + s.value;
                plan->backup = true;
                standing = s.value;
            } else {
                plan->kept << key + QLatin1Char('=') + current;
            }
        }
        if (key == QLatin1String("Server")) {
            plan->server = standing;
            plan->atFolder = standing == s.value || NamesTheStarter(s, standing);
        } else if (key == QLatin1String("DataBase")) {
            plan->main = standing;
            plan->previousMain = current;
        } else if (key == QLatin1String("DataBaseSistema"))
            plan->security = standing;
    }
    return true;
}

bool WriteSettings(const QString& strSistema, const SettingsPlan& plan, QString* backup, bool* wrote,
                   QString* error)
{
    const QString app = Application(strSistema);
    const QString path = os::SettingsStore::UserFilePath(app);
    if (plan.backup && !KeepAside(path, backup)) {
        *error = QStringLiteral("No se pudo guardar una copia de %1 en %2").arg(path, *backup);
        backup->clear();
        return false;
    }
    // The installed classic skin, so the console opens with its usual look.
    const QString skin = os::ProgramFolder() + QStringLiteral("/skins/Clasico.skn");
    if (QFileInfo::exists(skin) && os::SettingsStore::Read(app, kRutas, QStringLiteral("Skin")).isEmpty())
        os::SettingsStore::Write(app, kRutas, QStringLiteral("Skin"), skin);
    for (const auto& [key, value] : plan.write) {
        QString reason;
        if (!os::SettingsStore::Write(app, kRutas, key, value, &reason)) {
            *error = QStringLiteral("No se pudo grabar %1 en %2: %3").arg(key, path, reason);
            return false;
        }
        *wrote = true;
    }
    return true;
}

}  // namespace parts

}  // namespace starter
