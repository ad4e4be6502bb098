// The rows of a select on the embedded back end, read straight from its SQLite statement: Qt's
// driver would copy each row into a row of QVariants, every text through UTF-16 twice, before
// the recordset converts it again. Each value is taken as the driver would give it and
// converted by fromDb, so the recordset holds what it held when it read through QSqlQuery.

#include "platform/ado/Internal.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>


namespace ado::detail {

namespace {

// The statement of an executed select, standing on its first row; null when there is none
// (no rows, another driver) or it is not the embedded driver's.
sqlite3_stmt* positionedStatement(const QSqlQuery& q, int columns)
{
    if (!q.isSelect() || !q.isActive())
        return nullptr;
    // The driver turns floating values into integers under these policies; leave it to them.
    const QSql::NumericalPrecisionPolicy policy = q.numericalPrecisionPolicy();
    if (policy == QSql::LowPrecisionInt32 || policy == QSql::LowPrecisionInt64)
        return nullptr;
    sqlite3_stmt* st = sqliteStatementOf(q);
    // Executing steps to the first row; a statement that has not stepped is left to the driver.
    if (!st || !sqlite3_stmt_busy(st) || sqlite3_data_count(st) != columns)
        return nullptr;
    return st;
}

// Whether the bytes are UTF-8 that QString::fromUtf8 reads exactly as SQLite's own conversion
// to UTF-16 does: well formed, no surrogates, nothing beyond U+10FFFF.
bool plainUtf8(const unsigned char* s, int n)
{
    int i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

QString textOf(sqlite3_stmt* st, int i)
{
    const auto* utf8 = sqlite3_column_text(st, i);
    const int bytes = sqlite3_column_bytes(st, i);
    if (utf8 && plainUtf8(utf8, bytes))
        return QString::fromUtf8(reinterpret_cast<const char*>(utf8), bytes);
    // What the driver reads: SQLite's UTF-16 of the value.
    const void* utf16 = sqlite3_column_text16(st, i);
    return QString(static_cast<const QChar*>(utf16), sqlite3_column_bytes16(st, i) / int(sizeof(QChar)));
}

// The value of column i as the driver gives it (whole numbers as qlonglong, real ones as
// double, texts as QString, blobs as QByteArray), converted for the field.
vb::Variant cellOf(sqlite3_stmt* st, int i, const FieldMeta& meta)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return vb::Variant::Null();
    case SQLITE_INTEGER: return fromDb(QVariant(qlonglong(sqlite3_column_int64(st, i))), meta);
    case SQLITE_FLOAT: return fromDb(QVariant(sqlite3_column_double(st, i)), meta);
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(st, i));
        return fromDb(QVariant(QByteArray(data, sqlite3_column_bytes(st, i))), meta);
    }
    default: return fromDb(QVariant(textOf(st, i)), meta);
    }
}

}  // namespace

bool fetchSqliteRows(RowStore& store, QSqlQuery& q, const ConnectionData& cn, long maxRecords)
{
    const int n = int(store.meta.size());
    sqlite3_stmt* st = positionedStatement(q, n);
    if (!st)
        return false;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        vb::Variant* cells = store.cells.room(size_t(n));
        for (int i = 0; i < n; ++i) {
            new (cells + i) vb::Variant(cellOf(st, i, store.meta[size_t(i)]));
            store.cells.constructed(1);
        }
        store.addFetchedRow(cells);
        if (maxRecords > 0 && long(store.rows.size()) >= maxRecords)
            return true;
        rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE)
        cn.raiseSqlError(QSqlError(QStringLiteral("Unable to fetch row"),
                                   QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))),
                                   QSqlError::ConnectionError, QString::number(rc)),
                         QString());
    return true;
}

}  // namespace ado::detail
