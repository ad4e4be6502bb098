#pragma once

#include <QString>

// The embedded default of a fresh installation: the main, security and accounting
// SQLite databases in the user's data folder, the console's own row in Sistemas,
// an administrator account with a generated password, and the settings that point
// the console at them.
namespace starter {

inline const char* const kBasePrincipal = "principal";
inline const char* const kBaseSeguridad = "seguridad";
inline const char* const kBaseContabilidad = "contabilidad";
inline const char* const kAdministrador = "ADMIN";

struct Result {
    bool ok = false;
    bool created = false;        // false: everything was already there
    QString folder;              // where the database files are
    QString adminPassword;       // set only when the security database's account was created now
    QString error;               // Spanish text when !ok
};

// True when the five connection settings of section "Rutas" are present.
bool SettingsPresent(const QString& strSistema);

// Creates what is missing under `folder` (the data folder's "datos" when empty):
// never overwrites an existing database file. When the security database is created
// the console's menus are harvested into it and a profile "ADMINISTRADOR" grants them
// all to the administrator, so the account sees every item without any system-wide
// setting. Writes the settings when they are missing.
Result Create(const QString& strSistema, const QString& folder = QString());

// A password of `length` letters and digits from the system's random source.
QString GeneratePassword(int length = 12);

}  // namespace starter
