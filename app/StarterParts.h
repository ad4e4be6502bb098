#pragma once

// The pieces of the starter set-up (StarterDatabases.h): building one database, and the
// settings that point the console at them.

#include <QString>
#include <QStringList>

namespace starter::parts {

// Each returns false with *error in Spanish.

// A database file with the schema of its kind (db::Database as int) and, for main and
// security, the rows a new installation needs, ADMIN's scrambled password among them.
bool BuildDatabase(const QString& file, int kind, const QString& strSistema, const QString& scrambled,
                   const QString& key, QString* error);
// The console's menus harvested into <folder>/seguridad.db and granted to ADMIN through one
// profile; copied into <folder>/principal.db too when copyToMain.
bool HarvestAndGrant(const QString& strSistema, const QString& folder, bool copyToMain, QString* error);
// ADMIN's password and key in that file; false when the file holds no ADMIN.
bool SetAdminPassword(const QString& file, const QString& scrambled, const QString& key, QString* error);

// The settings as they stand against the starter values for `folder`: missing ones written,
// others kept (listed in *kept) or, with point, written over after the file is copied aside
// (*backup). The settings are written last of all.
bool WriteSettings(const QString& strSistema, const QString& folder, bool point, QStringList* kept,
                   QStringList* pointed, QString* backup, bool* wrote, QString* error);

}  // namespace starter::parts
