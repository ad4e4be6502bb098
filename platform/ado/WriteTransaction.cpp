#include "platform/ado/Connection.h"

#include "platform/ado/Internal.h"

#include <QSqlQuery>

namespace ado {

long Connection::BeginWriteTrans()
{
    detail::ConnectionData& d = data();
    d.requireOpen();
    // Through ODBC the driver begins its own transactions; only Qt's SQLite driver lets the
    // statement be ours.
    if (d.dialect != Dialect::Sqlite || d.odbc)
        return BeginTrans();
    if (d.inTransaction)
        detail::raise(ErrorText::TransactionExists, d.providerSource());
    QSqlQuery q(d.db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        d.raiseSqlError(q.lastError(), QStringLiteral("BEGIN IMMEDIATE"));
    d.inTransaction = true;
    return 1;
}

}  // namespace ado
