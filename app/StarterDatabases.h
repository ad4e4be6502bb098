#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The embedded default of a fresh installation: in the user's data folder one SQLite
// database that both DataBase and DataBaseSistema name (so what the windows maintain is
// what sign-in reads) and an empty accounting database; the console's own row in Sistemas,
// an administrator account with a generated password, and the settings that point the
// console at them.
namespace starter {

inline const char* const kBaseSeguridad = "seguridad";
inline const char* const kBaseContabilidad = "contabilidad";
// The main database of installations made before both roles shared one database.
inline const char* const kBaseAnterior = "principal";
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
    bool created = false;         // something was made or written now
    QString folder;               // where the database files are (absolute)
    QStringList made;             // databases created now ("seguridad", ...)
    QStringList existing;         // databases that were there already
    QString adminPassword;        // set when the account has a password nobody was shown yet
    QStringList keptSettings;     // "Key=value" of settings that name something else, kept
    QStringList pointedSettings;  // "Key=value" written over other values (pointSettings)
    QString backup;               // the settings file as it was before pointSettings changed it
    // DataBase and DataBaseSistema as they stand, when they name different databases of the
    // embedded default: what the windows maintain then does not reach sign-in.
    QString splitMain, splitSecurity;
    QString splitMainFile;    // then the file DataBase names, when it is in the folder
    QString leftAside;        // a database file in the folder that no setting names any more
    QStringList addedTables;  // tables added now to a security database made for one role only
    QString error;            // Spanish text when !ok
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
// When the settings end up naming the security database for both roles and it was made
// with the security tables only, it gets the tables it lacks; nothing is copied into it.
Result Create(const QString& strSistema, const QString& folder = QString(), const Options& options = {});

// A password of `length` letters and digits from the system's random source.
QString GeneratePassword(int length = 12);

}  // namespace starter
