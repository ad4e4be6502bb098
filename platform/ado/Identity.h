#pragma once

// How the id of a row just inserted is read back. Only the insert's own scope may answer:
// a trigger that inserts into another table must not hand back the id of its own row.

#include "platform/ado/Dialect.h"
#include "platform/vb/Variant.h"

#include <QString>

class QSqlQuery;

namespace ado::detail {

struct ConnectionData;

// The statement as it is sent. An INSERT on SQL Server that wants its id becomes one batch
// with SCOPE_IDENTITY(), which is only valid inside the batch of the insert; anything else,
// and any statement on SQLite (whose last row id is scoped already), passes unchanged.
QString withIdentityRead(const QString& backendSql, Dialect dialect, bool wanted = true);

// The statement as it is sent when its row count is read: an UPDATE or DELETE on SQL Server
// is preceded by SET NOCOUNT OFF, so a login that sets NOCOUNT ON still reports the rows it
// touched; anything else passes unchanged.
QString withRowCount(const QString& backendSql, Dialect dialect);

// A condition that a column holds a parameter's value exactly: texts compare code unit by
// code unit, whatever the column's collation (a case-insensitive one would let a change of
// case pass unseen), other types with a plain "=".
QString exactlyEquals(const QString& quotedColumn, bool text, Dialect dialect);

// The id assigned by the insert just run on insertQuery, Null when there is none.
vb::Variant identityOfInsert(ConnectionData& cn, QSqlQuery& insertQuery);

}  // namespace ado::detail
