// A prepared statement run again with new values: on the embedded back end straight on its
// SQLite statement once the driver has run it once, binding each value as the driver binds
// it; the driver's own binding formats a placeholder name for every value it binds, which
// costs more than the statement. Everything else goes through the driver.

#include "platform/ado/Internal.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

#include <cstring>

namespace ado::detail {

sqlite3_stmt* sqliteStatementOf(const QSqlQuery& q)
{
    const QSqlResult* result = q.result();
    if (!result)
        return nullptr;
    const QVariant handle = result->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

namespace {

// Whether the driver would bind the value as one of these: the rest is left to it.
bool bindable(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::QString:
    case QMetaType::QByteArray: return true;
    default: return v.isNull();
    }
}

int bind(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QString: {
        const QString* s = static_cast<const QString*>(v.constData());
        if (s->isNull())
            return sqlite3_bind_null(st, i);
        return sqlite3_bind_text16(st, i, s->constData(), int(s->size() * qsizetype(sizeof(QChar))),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray* b = static_cast<const QByteArray*>(v.constData());
        if (b->isNull())
            return sqlite3_bind_null(st, i);
        return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    }
}

// Runs the statement; false when it is not one to run here (nothing ran then).
bool runOnSqlite(const ConnectionData& cn, QSqlQuery& q, const QString& sql,
                 const std::vector<QVariant>& values)
{
    // The driver's first run leaves the query active, and its row count then reads the
    // connection's, which a run here sets as well.
    if (cn.odbc || !q.isActive() || q.isSelect())
        return false;
    sqlite3_stmt* st = sqliteStatementOf(q);
    if (!st || sqlite3_column_count(st) != 0 || sqlite3_bind_parameter_count(st) != int(values.size()))
        return false;
    for (const QVariant& v : values)
        if (!bindable(v))
            return false;
    sqlite3_reset(st);
    sqlite3* db = sqlite3_db_handle(st);
    for (size_t i = 0; i < values.size(); ++i) {
        const int rc = bind(st, int(i) + 1, values[i]);
        if (rc != SQLITE_OK)
            cn.raiseSqlError(QSqlError(QStringLiteral("Unable to bind parameters"),
                                       QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                                       QString::number(rc)),
                             sql);
    }
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
        const QSqlError error(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(db)),
                              QSqlError::ConnectionError, QString::number(rc));
        sqlite3_reset(st);
        cn.raiseSqlError(error, sql);
    }
    return true;
}

}  // namespace

void runPrepared(const ConnectionData& cn, QSqlQuery& q, const QString& sql,
                 const std::vector<const vb::Variant*>& params)
{
    std::vector<QVariant> values;
    values.reserve(params.size());
    for (const vb::Variant* p : params)
        values.push_back(toDb(*p, cn.dialect));
    if (runOnSqlite(cn, q, sql, values))
        return;
    for (size_t i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values[i]);
    if (!q.exec())
        cn.raiseSqlError(q.lastError(), sql);
}

}  // namespace ado::detail
