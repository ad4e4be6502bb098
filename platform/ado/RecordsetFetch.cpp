/*
 * Runs through a query's result once and leaves the store with metadata, rows and a fresh view.
 * fetchInto first pairs each result column with a catalogue column where it can, then builds the
 * metadata, because converting a value needs the type of its column. metaFromDriver serves the
 * columns left without a pair, and typeOfValue settles those that are still adVariant once the
 * rows are there. Raising the epoch, building the fields and rebuilding the view come last, when
 * the store is complete.
 */
#include "platform/ado/Internal.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

// Filling a recordset from a query: the field metadata from the catalogue, or from the
// driver for a column the catalogue does not describe, then every row.

namespace ado::detail {

namespace {

// Field metadata of a column the catalogue does not describe, from what the driver reports.
FieldMeta metaFromDriver(const QSqlField& f, bool odbc)
{
    FieldMeta m;
    m.name = f.name();
    m.attributes = adFldUnknownUpdatable | adFldIsNullable | adFldMayBeNull;
    const long len = f.length();
    // The two branches read typeID differently: under ODBC it picks the type directly, otherwise
    // it only helps where Qt's own type says text or nothing.
    if (odbc) {
        switch (f.typeID()) {
        case -7: m.type = adBoolean; break;
        case -6: m.type = adUnsignedTinyInt; break;
        case 5: m.type = adSmallInt; break;
        case 4: m.type = adInteger; break;
        case -5: m.type = adBigInt; break;
        case 7: m.type = adSingle; break;
        case 6:
        case 8: m.type = adDouble; break;
        case 2:
        case 3:
            m.type = adNumeric;
            // A length of 10 with a precision of 2 gives precision 10 and scale 2, since Qt's
            // precision is the number of digits after the point. Without a length the precision is
            // 18.
            m.precision = len > 0 ? int(len) : 18;
            m.scale = f.precision() > 0 ? f.precision() : 0;
            break;
        case 1:
            m.type = adChar;
            m.definedSize = len;
            break;
        case 12:
            m.type = adVarChar;
            m.definedSize = len;
            break;
        case -1:
            m.type = adLongVarChar;
            m.definedSize = 2147483647;
            break;
        case -8:
            m.type = adWChar;
            m.definedSize = len;
            break;
        case -9:
            m.type = adVarWChar;
            m.definedSize = len;
            break;
        case -10:
            m.type = adLongVarWChar;
            m.definedSize = 1073741823;
            break;
        case 9:
        case 91: m.type = adDBDate; break;
        case 10:
        case 92: m.type = adDBTime; break;
        case 11:
        case 93: m.type = adDBTimeStamp; break;
        case -2:
            m.type = adBinary;
            m.definedSize = len;
            break;
        case -3:
            m.type = adVarBinary;
            m.definedSize = len;
            break;
        case -4:
            m.type = adLongVarBinary;
            m.definedSize = 2147483647;
            break;
        case -11: m.type = adGUID; break;
        default: m.type = adVariant; break;
        }
    } else {
        // Qt reads SQLite's declared type for a few names only and reports the rest as text;
        // the storage class of the first row (typeID: 1 integer, 2 real) tells numbers apart.
        int id = f.metaType().id();
        if (id == QMetaType::QString || id == QMetaType::UnknownType) {
            if (f.typeID() == 1)
                id = QMetaType::LongLong;
            else if (f.typeID() == 2)
                id = QMetaType::Double;
        }
        switch (id) {
        case QMetaType::Bool: m.type = adBoolean; break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: m.type = adInteger; break;
        case QMetaType::Double: m.type = adDouble; break;
        case QMetaType::QString:
            m.type = adVarChar;
            // A text column that reports no length gets 255, so that the field still has a size.
            m.definedSize = len > 0 ? len : 255;
            break;
        case QMetaType::QByteArray:
            m.type = adVarBinary;
            m.definedSize = len > 0 ? len : 255;
            break;
        case QMetaType::QDateTime: m.type = adDBTimeStamp; break;
        case QMetaType::QDate: m.type = adDBDate; break;
        case QMetaType::QTime: m.type = adDBTime; break;
        default: m.type = adVariant; break;
        }
    }
    fillTypeDefaults(m);
    if (m.type != adVarChar && m.type != adVarWChar && m.type != adVarBinary && m.type != adVariant)
        m.attributes |= adFldFixed;
    return m;
}

// The type a column without declared type gets from its first value.
DataTypeEnum typeOfValue(const vb::Variant& v)
{
    // The names differ by one step: a VB Integer has 16 bits and becomes adSmallInt, a Long has 32
    // and becomes adInteger. A value of a type not listed leaves the column adVariant.
    switch (v.type()) {
    case vb::VarType::Boolean: return adBoolean;
    case vb::VarType::Integer: return adSmallInt;
    case vb::VarType::Long: return adInteger;
    case vb::VarType::LongLong: return adBigInt;
    case vb::VarType::Byte: return adUnsignedTinyInt;
    case vb::VarType::Single: return adSingle;
    case vb::VarType::Double: return adDouble;
    case vb::VarType::Currency: return adCurrency;
    case vb::VarType::Date: return adDBTimeStamp;
    case vb::VarType::String: return adVarChar;
    default: return adVariant;
    }
}

}  // namespace

// Replaces whatever the store held. Expects q to be executed and not yet read, as the rows are
// taken with next() from where it stands. A maxRecords of 0 or less means no limit.
void fetchInto(RecordsetData& rs, QSqlQuery& q, ConnectionData& cn, const QString& tsql, long maxRecords)
{
    RowStore& store = *rs.store;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    const SelectShape shape = parseSelect(tsql);
    const TableInfo* ti = shape.valid ? cn.tableInfo(shape.table) : nullptr;

    // One entry for each result column; null means that the catalogue does not describe it and the
    // driver has to.
    std::vector<const ColumnInfo*> base(n, nullptr);
    if (ti) {
        std::vector<const ColumnInfo*> expanded;
        for (const auto& item : shape.items) {
            if (item.star) {
                for (const ColumnInfo& c : ti->columns)
                    expanded.push_back(&c);
            } else {
                // An item without a plain column name, such as an expression, holds its place with
                // a null so that later columns still line up.
                expanded.push_back(item.column.isEmpty() ? nullptr : ti->column(item.column));
            }
        }
        // Pairing by position lets a renamed column find its source: in SELECT a AS b the field is
        // named b and its baseColumn is a. For a table of 3 columns, SELECT *, a expands to 4
        // entries and must meet 4 result columns. If the counts differ, positions mean nothing and
        // the result's field names are looked up instead.
        if (int(expanded.size()) == n) {
            base = expanded;
        } else {
            for (int i = 0; i < n; ++i)
                base[i] = ti->column(rec.fieldName(i));
        }
    }

    // Columns of a join or a union: the embedded driver names the table a column comes from,
    // which gives it the catalogue's type and size (such a recordset is not saved by batch).
    std::vector<const TableInfo*> owner(n, ti);
    if (!ti && !cn.odbc) {
        for (int i = 0; i < n; ++i) {
            const QString t = rec.field(i).tableName();
            if (t.isEmpty())
                continue;
            if (const TableInfo* other = cn.tableInfo(t)) {
                base[i] = other->column(rec.fieldName(i));
                owner[i] = other;
            }
        }
    }

    store.meta.clear();
    store.meta.reserve(n);
    store.keyColumns.clear();
    store.baseTable = ti ? ti->name : QString();
    store.tableHasKey = ti && ti->hasPrimaryKey;
    std::vector<int> untyped;
    for (int i = 0; i < n; ++i) {
        FieldMeta m;
        if (const ColumnInfo* c = base[i]) {
            m.name = rec.fieldName(i);
            m.type = c->type;
            m.definedSize = c->definedSize;
            m.precision = c->precision;
            m.scale = c->scale;
            m.attributes = attributesFor(*c);
            m.autoIncrement = c->identity;
            m.key = c->key;
            m.baseTable = owner[i]->name;
            m.baseColumn = c->name;
            // Only a query on a single known table records key columns. A column of a join still
            // carries the key flag in its metadata, but keyColumns stays empty.
            if (m.key && ti)
                store.keyColumns.push_back(i);
        } else {
            m = metaFromDriver(rec.field(i), cn.odbc && !cn.catalogueOnly);
            if (m.type == adVariant)
                untyped.push_back(i);
        }
        store.meta.push_back(m);
    }

    // Rows go before cells, because a fetched row points into the cell blocks and must not outlive
    // its values.
    store.rows.clear();
    store.cells.clear();
    // A true result means the rows have been read already, and the general loop below is skipped.
    if (!fetchSqliteRows(store, q, cn, maxRecords)) {
        while (q.next()) {
            // The cells are raw memory, so each value is built in place. Counting them one by one
            // means that, if a conversion throws, clear() destroys just the values that exist.
            vb::Variant* cells = store.cells.room(size_t(n));
            for (int i = 0; i < n; ++i) {
                new (cells + i) vb::Variant(fromDb(q.value(i), store.meta[i]));
                store.cells.constructed(1);
            }
            store.addFetchedRow(cells);
            // Tested after the row is added: with maxRecords 2 the loop stops once the second row
            // is stored.
            if (maxRecords > 0 && long(store.rows.size()) >= maxRecords)
                break;
        }
        // A read that fails half way is an error, not a shorter result.
        if (q.lastError().isValid())
            cn.raiseSqlError(q.lastError(), tsql);
    }
    for (int i : untyped) {
        for (const auto& r : store.rows) {
            // Leading nulls are passed over: for the values Null, Long 7 and a text, the column
            // becomes adInteger. A column with nothing but nulls stays adVariant.
            if (!store.valueOf(*r, i).isNull()) {
                store.meta[i].type = typeOfValue(store.valueOf(*r, i));
                fillTypeDefaults(store.meta[i]);
                break;
            }
        }
    }
    store.open = true;
    // Raised before rebuildView, which records it as known; other recordsets on the same store see
    // the difference at their next sync.
    ++store.epoch;
    rs.buildFields();
    rs.rebuildView();
}

}  // namespace ado::detail
