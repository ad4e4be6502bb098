#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The embedded default of a fresh installation: the main, security and accounting
// SQLite databases in the user's data folder, the console's own row in Sistemas,
// an administrator account with a generated password, and the settings that point
// the console at them.
namespace starter {

inline const char* const kBasePrincipal = "principal";
inline const char* const kBaseSeguridad = "seguridad";
inline const char* const kBaseContabilidad = "contabilidad";
inline const char* const kAdministrador = "ADMIN";

struct Result;

struct Options {
    bool pointSettings = false;     // settings naming other databases are pointed at these
    bool newAdminPassword = false;  // ADMIN gets a new generated password
    // Shows the administrator's new password; until it has returned, a rerun after a kill
    // gives the account another one. Without it the caller shows Result::adminPassword.
    std::function<void(const Result&)> showPassword;
};

struct Result {
    bool ok = false;
    bool created = false;        // something was made or written now
    QString folder;              // where the database files are (absolute)
    QStringList made;            // databases created now ("principal", ...)
    QStringList existing;        // databases that were there already
    QString adminPassword;       // set when the account has a password nobody was shown yet
    QStringList keptSettings;    // "Key=value" of settings that name something else, kept
    QStringList pointedSettings; // "Key=value" written over other values (pointSettings)
    QString backup;              // the settings file as it was before pointSettings changed it
    QString error;               // Spanish text when !ok
};

// True when the five connection settings of section "Rutas" are present.
bool SettingsPresent(const QString& strSistema);

// The folder of the starter databases: `folder` made absolute when given, else the folder
// that the settings' Server names when it is one, else the data folder's "datos".
QString DataFolder(const QString& strSistema, const QString& folder = QString());

// Creates what is missing under DataFolder(folder), never overwriting an existing file.
// Every database is built aside and moved into place only when complete, and the settings
// are written last, so a run killed at any point leaves either nothing half-made or what a
// rerun completes; a run killed before it showed the administrator's password makes the
// rerun give the account a new one. When the security database is created the console's
// menus are harvested into it and a profile "ADMINISTRADOR" grants them all to the
// administrator. Missing settings are written; settings that name other databases are kept
// and reported, or pointed at these with options.pointSettings (the old file kept aside).
Result Create(const QString& strSistema, const QString& folder = QString(), const Options& options = {});

// A password of `length` letters and digits from the system's random source.
QString GeneratePassword(int length = 12);

}  // namespace starter
