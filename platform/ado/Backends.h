#pragma once

// How a connection opens on each back end (embedded SQLite folder, ODBC driver manager).
// Private to the ado layer.

#include "platform/ado/Internal.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace ado::detail {

extern const QString kOdbcSource;
extern const QString kSqliteSource;

// A fresh name for a QSqlDatabase of this process.
QString nextQtName(const QString& kind);

// SERVER names a folder of SQLite files: "/", "./" or "~/" at its start.
bool isFolderServer(const QString& server);
// That folder, absolute.
QString expandFolder(const QString& server);
// The database names of a folder: <name>.db files, or (ODBC road) SQLite files by their name.
QStringList databaseFiles(const QString& folder, bool withExtension);
// The "Master" catalogue of a folder of databases: sysDataBases lists them.
void openCatalogue(ConnectionData& d, const QStringList& names);

void openSqliteFolder(ConnectionData& d, const QString& server, const QString& databaseValue);
void openOdbc(ConnectionData& d, const QString& cs, const QString& user, const QString& password);

// Case rules of SQL Server's usual collation on a SQLite connection: upper() and lower() of
// all Unicode, and NOCASE comparing without regard to case beyond ASCII ("ñ" = "Ñ").
// Indexes of NOCASE columns are rebuilt once per database file under the new rule, when
// that needs no wait; busyMs is the connection's busy timeout, kept.
void registerUnicodeCase(QSqlDatabase& db, int busyMs);

}  // namespace ado::detail
