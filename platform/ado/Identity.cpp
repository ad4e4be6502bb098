#include "platform/ado/Identity.h"

#include "platform/ado/Internal.h"

#include <QSqlQuery>

namespace ado::detail {

QString withIdentityRead(const QString& backendSql, Dialect dialect, bool wanted)
{
    if (!wanted || dialect != Dialect::SqlServer || !startsWithKeyword(backendSql, "INSERT"))
        return backendSql;
    QString insert = backendSql.trimmed();
    while (insert.endsWith(QLatin1Char(';')))
        insert = insert.left(insert.size() - 1).trimmed();
    // NOCOUNT OFF keeps the insert's row count as the first result whatever the login's
    // options say, so callers read it as before; the id is the batch's one select.
    return QStringLiteral("SET NOCOUNT OFF; ") + insert +
           QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS bigint)");
}

QString withRowCount(const QString& backendSql, Dialect dialect)
{
    if (dialect != Dialect::SqlServer ||
        !(startsWithKeyword(backendSql, "UPDATE") || startsWithKeyword(backendSql, "DELETE")))
        return backendSql;
    return QStringLiteral("SET NOCOUNT OFF; ") + backendSql;
}

QString exactlyEquals(const QString& quotedColumn, bool text, Dialect dialect)
{
    if (!text)
        return quotedColumn + QStringLiteral(" = ?");
    return quotedColumn + (dialect == Dialect::Sqlite ? QStringLiteral(" = ? COLLATE BINARY")
                                                      : QStringLiteral(" = ? COLLATE Latin1_General_BIN2"));
}

vb::Variant identityOfInsert(ConnectionData& cn, QSqlQuery& insertQuery)
{
    if (cn.dialect == Dialect::Sqlite) {
        if (!cn.odbc)
            return fromDb(insertQuery.lastInsertId(), adInteger);
        // The driver's own connection: last_insert_rowid() is per connection, and a
        // trigger's inserts do not change it once the trigger has ended.
        QSqlQuery q(cn.db);
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT last_insert_rowid()");
        if (!q.exec(sql))
            cn.raiseSqlError(q.lastError(), sql);
        return q.next() ? fromDb(q.value(0), adInteger) : vb::Variant::Null();
    }
    // The select of the batch follows the row counts of the insert and of its triggers.
    while (!insertQuery.isSelect())
        if (!insertQuery.nextResult())
            return vb::Variant::Null();
    if (!insertQuery.next())
        return vb::Variant::Null();
    return fromDb(insertQuery.value(0), adInteger);
}

}  // namespace ado::detail
