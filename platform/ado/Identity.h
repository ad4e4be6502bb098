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

// The id assigned by the insert just run on insertQuery, Null when there is none.
vb::Variant identityOfInsert(ConnectionData& cn, QSqlQuery& insertQuery);

}  // namespace ado::detail
