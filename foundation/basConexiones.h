#pragma once

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>

// The only road to the database. Reads come back as disconnected, fully fetched recordsets,
// each on a connection of its own; writes go through one transaction at a time on Conexion.
namespace basConexiones {

// Connection string of the main database, set by start-up (see ArmarCadena).
extern QString CadenaConexion;
// The transaction connection: Nothing except from BeginT to CommitT / RoolbackT
// (or after a GetConexion call).
extern ado::Connection Conexion;

// "DRIVER={SQL Server};SERVER=<server>;UID=<user>;PWD=<password>;DATABASE=<database>",
// server, user and database trimmed and unbraced, the password brace-quoted when it holds
// ";", "{", "=" or blanks at its ends. A value the drivers cannot receive intact ("}"
// anywhere, ";", "=" or "{" in a name) raises -2147467259 and builds nothing.
QString ArmarCadena(const QString& strServer, const QString& strUser, const QString& strPassword,
                    const QString& strBaseDatos);
// The server password (setting ServerPassword), kept for the database switch; start-up sets it.
void SetServerPassword(const QString& strPassword);
// Connection string of a database: "" gives CadenaConexion; any other name is built from
// objSistema's StrServer and StrUser, the server password and the name.
QString CadenaBaseDatos(const QString& strBaseDatos);

// Replaces Conexion with a new connection (client cursors) opened on strConexion.
void GetConexion(const QString& strConexion);
// Disconnected recordset of strSQL ("?" placeholders bound from params) on the main database
// ("") or the named one; editable: dynamic / batch optimistic, else static / read-only.
// Never touches Conexion, so a read while a transaction is open leaves it alone.
ado::Recordset GetRs(const QString& strSQL, bool blnEditable = false, const QString& strBaseDatos = QString(),
                     const QList<vb::Variant>& params = {});
// The same read-only on the main database, fetching no more than maxRecords rows (0: all).
ado::Recordset GetRsLimited(const QString& strSQL, long maxRecords, const QList<vb::Variant>& params = {});
// Opens Conexion on the database and begins the transaction; raises while one is open.
// writeFromStart: the transaction takes the right to write at once (Connection's
// BeginWriteTrans), for a read-then-write that another copy must not interleave.
void BeginT(const QString& strBaseDatos = QString(), bool writeFromStart = false);
// Editable recordset on Conexion, attached to the transaction.
ado::Recordset GetRsT(const QString& strSQL, const QList<vb::Variant>& params = {});
// Commits and releases Conexion. Without a transaction: error 91 (no object).
void CommitT();
// Rolls back and releases Conexion; without an open transaction it does nothing.
void RoolbackT();
// Id column and Nombre of every row of a table, ordered by Nombre, read-only. Both names must
// be plain identifiers.
ado::Recordset GetRsDatos(const QString& strTabla, const QString& strCampoId);

// True between BeginT and CommitT / RoolbackT.
bool TransaccionAbierta();

}  // namespace basConexiones
