#pragma once

// The pieces of the starter set-up (StarterDatabases.h): building one database, and the
// settings that point the console at them.

#include <QPair>
#include <QString>
#include <QStringList>

namespace starter::parts {

// Each returns false with *error in Spanish.

// A database file with the schema of its kind (db::Database as int) and, for the one that
// holds every table, the rows a new installation needs, ADMIN's scrambled password and the
// report catalogue among them.
bool BuildDatabase(const QString& file, int kind, const QString& strSistema, const QString& scrambled,
                   const QString& key, QString* error);
// The console's menus harvested into <folder>/seguridad.db and granted to ADMIN through one
// profile.
bool HarvestAndGrant(const QString& strSistema, const QString& folder, QString* error);
// ADMIN's password and key in that file; false when the file holds no ADMIN.
bool SetAdminPassword(const QString& file, const QString& scrambled, const QString& key, QString* error);
// The tables of the whole schema that the file lacks, added in one transaction (a new
// report catalogue with its report 60); *added names them.
bool AddMissingTables(const QString& file, QStringList* added, QString* error);

// The settings as they stand against the starter values for `folder`.
struct SettingsPlan {
    QList<QPair<QString, QString>> write;  // key and value, missing ones and pointed ones
    QStringList kept;                      // "Key=value" that name something else, kept
    QStringList pointed;                   // "Key=value" written over other values
    bool backup = false;                   // the file is copied aside before the writes
    QString server, main, security;        // Server, DataBase, DataBaseSistema as they will stand
    bool atFolder = false;                 // Server will name `folder`
    QString previousMain;                  // DataBase before this run
};
bool PlanSettings(const QString& strSistema, const QString& folder, bool point, SettingsPlan* plan,
                  QString* error);
// Carries the plan out, the file copied aside first when it says so (*backup).
bool WriteSettings(const QString& strSistema, const SettingsPlan& plan, QString* backup, bool* wrote,
                   QString* error);

}  // namespace starter::parts
