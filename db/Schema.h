#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The console's tables, as the two scripts of this folder hold them. Both
// scripts are built into the binary, so nothing here reads the source tree.
namespace db {

// The three databases named by the settings "DataBase", "DataBaseSistema"
// and "DataBaseContabilidad".
enum class Database { Main, Security, Accounting };

// One statement of a script, with the "-- @tables" section it stands in
// ("security" or "main"), its comments removed and no closing ";".
struct ScriptStatement {
    QString section;
    QString sql;
};

// Creates every table of the main database (which holds the security set
// too) on an open, empty database, statement by statement in one
// transaction. On failure nothing is left behind, *error (when given) says
// which statement failed and why, and the result is false.
bool applySqliteSchema(QSqlDatabase& db, QString* error);

// The same for a starter database of the given kind: Main gets every table,
// Security the security set, Accounting none.
bool applySqliteSchema(QSqlDatabase& db, Database which, QString* error);

// Creates, on an open database, the tables of the given kind that it lacks (compared
// without regard to case), with their indexes, statement by statement inside the caller's
// transaction; *added names them in script order. On failure *error says which statement
// failed and why, and the result is false.
bool createMissingSqliteTables(QSqlDatabase& db, Database which, QStringList* added, QString* error);

// Table names of the schema in script order: all of them, or those that the
// given database gets.
QStringList tableNames();
QStringList tableNames(Database which);

// The embedded scripts.
QString sqliteScript();
QString sqlServerScript();

// Splits a script of this folder into its statements. Quotes, bracketed
// names and comments are honoured, so a ";" inside them ends nothing.
QList<ScriptStatement> scriptStatements(const QString& script);

}  // namespace db
