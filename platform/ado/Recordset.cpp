/*
 * Keeps query results in memory as rows with pending changes, walks them with cursors and writes
 * the changes back in batches. fetchInto fills a RowStore; a RecordsetData moves over it through a
 * view of row pointers that filter and sort rebuild, and clones share the store but not the view.
 * Assignments and deletes just mark rows, and UpdateBatch turns the marks into statements and
 * leaves a SentState on each row it sent. acceptSentRows or revertSentRows settles those rows
 * later. The store's epoch tells other cursors that rows came or went, and sync reacts to it.
 */
#include "platform/ado/Recordset.h"

#include "platform/ado/Criteria.h"
#include "platform/ado/Internal.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace ado {

using namespace detail;

namespace detail {

namespace {

const QString kNotUpdatable = QStringLiteral(
    "Current Recordset does not support updating. This may be a limitation of the provider, or "
    "of the selected locktype.");
const QString kConflict = QStringLiteral(
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read.");
const QString kBadArguments = QStringLiteral(
    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one "
    "another.");
constexpr long kBadArgumentsNumber = -2146825287;   // &H800A0BB9
constexpr long kInvalidConnection = -2146824579;    // &H800A0E7D

[[noreturn]] void raiseNotUpdatable()
{
    raise(ErrNumber::NotUpdatable, kRecordsetSource, kNotUpdatable);
}

[[noreturn]] void raiseBadArguments()
{
    raise(kBadArgumentsNumber, kRecordsetSource, kBadArguments);
}

// Field metadata of a column the catalogue does not describe, from what the driver reports.
FieldMeta metaFromDriver(const QSqlField& f, bool odbc)
{
    FieldMeta m;
    m.name = f.name();
    // The catalogue says nothing about this column, so the flags claim neither that it can be
    // written nor that it excludes Null.
    m.attributes = adFldUnknownUpdatable | adFldIsNullable | adFldMayBeNull;
    const long len = f.length();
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
            // Without a reported length the precision is taken as 18. A precision Qt does not know
            // is negative and becomes scale 0.
            m.precision = len > 0 ? int(len) : 18;
            m.scale = f.precision() > 0 ? f.precision() : 0;
            break;
        case 1: m.type = adChar; m.definedSize = len; break;
        case 12: m.type = adVarChar; m.definedSize = len; break;
        case -1: m.type = adLongVarChar; m.definedSize = 2147483647; break;
        case -8: m.type = adWChar; m.definedSize = len; break;
        case -9: m.type = adVarWChar; m.definedSize = len; break;
        case -10: m.type = adLongVarWChar; m.definedSize = 1073741823; break;
        case 9:
        case 91: m.type = adDBDate; break;
        case 10:
        case 92: m.type = adDBTime; break;
        case 11:
        case 93: m.type = adDBTimeStamp; break;
        case -2: m.type = adBinary; m.definedSize = len; break;
        case -3: m.type = adVarBinary; m.definedSize = len; break;
        case -4: m.type = adLongVarBinary; m.definedSize = 2147483647; break;
        case -11: m.type = adGUID; break;
        default: m.type = adVariant; break;
        }
    } else {
        // Qt reads SQLite's declared type for a few names only and reports the rest as text;
        // the storage class of the first row (typeID: 1 integer, 2 real) tells numbers apart.
        int id = f.metaType().id();
        // For example, a column reported as text whose first row holds an integer has typeID 1 and
        // ends up as adInteger.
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
        // A text without a reported length gets 255, so that the field does not end up with a
        // defined size of 0.
        case QMetaType::QString: m.type = adVarChar; m.definedSize = len > 0 ? len : 255; break;
        case QMetaType::QByteArray: m.type = adVarBinary; m.definedSize = len > 0 ? len : 255; break;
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
    // A type without a case here leaves the column adVariant, as it was.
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

// UpdateBatch builds its statements directly in the back end's SQL, so names are quoted here per
// dialect. For SQLite a quote inside the name is doubled: a"b becomes "a""b".
QString quoteName(const QString& name, Dialect dialect)
{
    if (dialect == Dialect::Sqlite) {
        QString v = name;
        v.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + v + QLatin1Char('"');
    }
    return quoteIdentifier(name);
}

// Sort keys are taken out of the rows once: numbers and dates as doubles, texts case-folded,
// so the comparisons of the sort itself are plain ones.
struct SortCell {
    // Other marks a value that has no plain key; sortView then compares the rows' own variants.
    enum Kind : std::uint8_t { Null, Number, Text, Other } kind = Null;
    double number = 0;
    QString text;
};

SortCell sortCell(const vb::Variant& v)
{
    SortCell c;
    switch (v.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null: break;
    case vb::VarType::String:
        c.kind = SortCell::Text;
        // Folding once here makes texts that differ in case alone compare as equal, without
        // folding again in each comparison.
        c.text = v.toString().toCaseFolded();
        break;
    case vb::VarType::LongLong:
        c.kind = SortCell::Other;  // beyond a double's exact range: compared as variants
        break;
    default:
        c.kind = SortCell::Number;
        // A value that has no numeric form must not abort the sort, so a failed conversion falls
        // back on the comparison of variants.
        try {
            c.number = v.type() == vb::VarType::Date ? v.toOADate() : v.toDouble();
        } catch (const vb::ErrObject&) {
            c.kind = SortCell::Other;
        }
        break;
    }
    return c;
}

// Orders the view by the keys, a later key deciding when the earlier ones are equal. The sort
// moves indices instead of rows: for ascending key values 3, Null, 1 it yields the order 1, 2, 0,
// from which the sorted view is read. The sort is stable, so rows equal on each key keep the order
// they had in the view.
void sortView(std::vector<Row*>& view, const std::vector<RecordsetData::SortKey>& keys)
{
    const size_t n = view.size();
    std::vector<std::vector<SortCell>> cells(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        cells[k].reserve(n);
        for (const Row* r : view)
            cells[k].push_back(sortCell(r->values[keys[k].column]));
    }
    std::vector<std::uint32_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = std::uint32_t(i);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const SortCell& x = cells[k][a];
            const SortCell& y = cells[k][b];
            int c;
            // Null ranks below any value and equals another Null. With a descending key the result
            // is turned round, so Nulls come last.
            if (x.kind == SortCell::Null || y.kind == SortCell::Null)
                c = x.kind == y.kind ? 0 : (x.kind == SortCell::Null ? -1 : 1);
            else if (x.kind == SortCell::Number && y.kind == SortCell::Number)
                c = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
            else if (x.kind == SortCell::Text && y.kind == SortCell::Text)
                c = QString::compare(x.text, y.text, Qt::CaseSensitive);
            else
                c = compareValues(view[a]->values[keys[k].column], view[b]->values[keys[k].column]);
            if (c != 0)
                return keys[k].descending ? c > 0 : c < 0;
        }
        // A full tie must give false for both orders of the pair, as std::stable_sort requires of
        // its comparison.
        return false;
    });
    std::vector<Row*> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = view[order[i]];
    view.swap(sorted);
}

}  // namespace

// Searches without regard to case. When a select returns the same name twice, the first column
// wins and the other can be reached by ordinal alone.
int RowStore::indexOf(const QString& name) const
{
    for (size_t i = 0; i < meta.size(); ++i)
        if (meta[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Appends a row that has Null in each column. The id comes from the number of rows, which stays
// unique because cancelled and deleted rows are flagged as removed and not erased from the vector.
// Views can hold plain Row pointers, since each row is owned by a unique_ptr and does not move
// when the vector grows.
Row* RowStore::addRow()
{
    auto r = std::make_unique<Row>();
    r->values.assign(meta.size(), vb::Variant::Null());
    r->id = int(rows.size()) + 1;
    r->state = RowState::New;
    rows.push_back(std::move(r));
    ++epoch;
    return rows.back().get();
}

bool RowStore::hasPending() const
{
    for (const auto& r : rows)
        if (!r->removed && r->pending())
            return true;
    return false;
}

RecordsetData::RecordsetData() : store(std::make_shared<RowStore>()), fields(this) {}

// Replaces the Field objects to match the store's present metadata. References to the earlier ones
// end here, so this must run whenever the metadata was replaced, and callers must fetch their
// fields again.
void RecordsetData::buildFields()
{
    fields.items_.clear();
    fields.items_.reserve(store->meta.size());
    for (size_t i = 0; i < store->meta.size(); ++i)
        fields.items_.push_back(std::unique_ptr<Field>(new Field(this, int(i))));
}

void RecordsetData::resetFields()
{
    fields.items_.clear();
}

void RecordsetData::requireOpen(const QString& source) const
{
    if (!isOpen())
        raiseClosed(source);
}

Row* RecordsetData::current() const
{
    if (pos < 0 || pos >= long(view.size()))
        return nullptr;
    return view[pos];
}

// The current row can be a deleted one, because a delete leaves the cursor in place. Value access
// therefore has two failures: no row at BOF or EOF, and a row that is there but deleted.
Row& RecordsetData::requireCurrent() const
{
    Row* r = current();
    if (!r)
        raiseNoCurrentRecord(kRecordsetSource);
    if (r->removed || r->state == RowState::Deleted)
        raise(ErrNumber::DeletedRow, kRecordsetSource,
              QStringLiteral("A given HROW referred to a hard- or soft-deleted row."));
    return *r;
}

// Tells whether a cursor may stop on a row. A removed row is never shown; a row marked deleted
// shows up just under the group filters that exist to inspect pending or conflicting changes.
bool RecordsetData::visible(const Row* r) const
{
    if (r->removed)
        return false;
    if (r->state == RowState::Deleted)
        return filterGroup == adFilterPendingRecords || filterGroup == adFilterConflictingRecords ||
               filterGroup == adFilterAffectedRecords;
    return true;
}

// Builds the view again from the store: visibility first, then the group filter, then the
// criteria, then the sort. A row that was current stays current if it is still in the view;
// otherwise the cursor goes to the first row, or to -1 when the view is empty. Callers that want
// to start at the first row set pos to -1 beforehand.
void RecordsetData::rebuildView()
{
    Row* keep = current();
    view.clear();
    view.reserve(store->rows.size());
    const CriteriaNode* crit = filter.get();
    for (const auto& up : store->rows) {
        Row* r = up.get();
        if (!visible(r))
            continue;
        switch (filterGroup) {
        case adFilterPendingRecords:
        case adFilterAffectedRecords:
            if (!r->pending())
                continue;
            break;
        case adFilterConflictingRecords:
            if (!r->conflict)
                continue;
            break;
        default: break;
        }
        if (crit && !matches(*crit, *r, *store))
            continue;
        view.push_back(r);
    }
    if (!sort.empty())
        sortView(view, sort);
    // The view now matches the store and holds no invisible rows, so both the remembered epoch and
    // the count of hidden rows start afresh.
    knownEpoch = store->epoch;
    hidden = 0;
    pos = -1;
    if (keep) {
        auto it = std::find(view.begin(), view.end(), keep);
        if (it != view.end())
            pos = long(it - view.begin());
    }
    if (pos < 0 && !view.empty())
        pos = 0;
}

// Must run before pos or view is used, since a clone may have added or removed rows. Comparing two
// numbers keeps it cheap when nothing happened.
void RecordsetData::sync()
{
    if (store->epoch != knownEpoch)
        rebuildView();
}

// Just clamps the position: in a view of 5 rows, 9 becomes 5, which is EOF. Stepping over hidden
// rows is left to the callers, which do it before they call.
void RecordsetData::moveTo(long p)
{
    pos = std::clamp<long>(p, -1, long(view.size()));
}

// Ends an edit by dropping its undo copy. Nothing has to be saved here, because setValue writes
// straight into the row; the row stays pending, and CancelUpdate can no longer undo the edit.
void RecordsetData::finishEdit()
{
    editMode = adEditNone;
    editRow = nullptr;
    editValues.clear();
    editDirty.clear();
    editOriginal.clear();
}

// Copies the row's state before its first assignment so that CancelUpdate can put it back. Further
// assignments to the same row return early; otherwise the copy would be overwritten with values
// already changed. After AddNew the new row is already the edit row, so the mode stays adEditAdd.
void RecordsetData::beginEdit(Row& r)
{
    if (editRow == &r)
        return;
    finishEdit();
    editRow = &r;
    editValues = r.values;
    editDirty = r.dirty;
    editOriginal = r.original;
    editState = r.state;
    editMode = adEditInProgress;
}

void RecordsetData::setValue(int column, const vb::Variant& value)
{
    requireOpen(kFieldSource);
    if (store->lockType == adLockReadOnly)
        raiseNotUpdatable();
    Row& r = requireCurrent();
    // The conversion can raise, so it comes before any change: a value that does not fit leaves
    // the row, its state and the edit buffer as they were.
    const vb::Variant v = coerce(value, store->meta[column]);
    beginEdit(r);
    if (r.state == RowState::Unmodified) {
        // keepOriginal copies the present values, so it must come before the new value is stored.
        // A New row gets no copy, as it has no database state to compare with.
        r.keepOriginal();
        r.state = RowState::Modified;
    }
    r.values[column] = v;
    if (r.dirty.empty())
        r.dirty.assign(store->meta.size(), false);
    r.dirty[column] = true;
    // The version shows whether a row changed after UpdateBatch sent it; both UpdateBatch and
    // acceptSentRows compare it with the version stored then.
    ++r.version;
}

// Makes the sent state the accepted one. A row unchanged since the send becomes unmodified, or is
// removed if the statement deleted it. For example, a row sent with version 3 that still has
// version 3 is settled; at version 4 it keeps its later change pending.
void acceptSentRows(RowStore& store)
{
    bool removed = false;
    for (auto& up : store.rows) {
        Row& r = *up;
        if (!r.sent)
            continue;
        SentState& s = *r.sent;
        if (r.version == s.version) {
            if (!s.exists) {
                r.removed = true;
                removed = true;
            } else {
                r.state = RowState::Unmodified;
                r.original.clear();
                r.dirty.clear();
            }
        } else {
            // Changed again after it was sent: the database now holds the sent state.
            r.original = s.values;
            // The insert has gone through, so the later change must be sent as an UPDATE and not
            // as a second INSERT.
            if (s.exists && r.state == RowState::New)
                r.state = RowState::Modified;
        }
        r.conflict = false;
        r.sent.reset();
    }
    // Other cursors must drop the removed rows from their views. Rows that merely became
    // unmodified leave the epoch as it is.
    if (removed)
        ++store.epoch;
}

// Undoes the bookkeeping of a send after a rollback. Sending does not touch a row's state, so New,
// Modified or Deleted still holds; what must come back are the dirty flags that UpdateBatch
// cleared and the identity value it filled in.
void revertSentRows(RowStore& store)
{
    for (auto& up : store.rows) {
        Row& r = *up;
        if (!r.sent)
            continue;
        SentState& s = *r.sent;
        if (!s.dirty.empty()) {
            if (r.dirty.empty())
                r.dirty.assign(s.dirty.size(), false);
            // Columns assigned after the send stay dirty too: flags 1,0,1 sent and 0,1,0 set since
            // then give 1,1,1.
            for (size_t i = 0; i < s.dirty.size() && i < r.dirty.size(); ++i)
                r.dirty[i] = r.dirty[i] || s.dirty[i];
        }
        if (s.identityColumn >= 0)
            r.values[s.identityColumn] = s.identityBefore;
        r.sent.reset();
    }
}

// Describes the result's columns, then reads the rows. Column details come from the catalogue
// where a result column can be traced to a base column, and from the driver otherwise. The T-SQL
// as the caller wrote it is needed here, since parseSelect works on that text. The query must have
// been executed and not yet read.
void fetchInto(RecordsetData& rs, QSqlQuery& q, ConnectionData& cn, const QString& tsql,
               long maxRecords)
{
    RowStore& store = *rs.store;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    const SelectShape shape = parseSelect(tsql);
    const TableInfo* ti = shape.valid ? cn.tableInfo(shape.table) : nullptr;

    std::vector<const ColumnInfo*> base(n, nullptr);
    if (ti) {
        // Lists one base column per expected result column, with nullptr for a computed one. For a
        // table of three columns, a star followed by an expression gives four entries, the last of
        // them nullptr.
        std::vector<const ColumnInfo*> expanded;
        for (const auto& item : shape.items) {
            if (item.star) {
                for (const ColumnInfo& c : ti->columns)
                    expanded.push_back(&c);
            } else {
                expanded.push_back(item.column.isEmpty() ? nullptr : ti->column(item.column));
            }
        }
        // The list can be matched by position as long as its length agrees with the result. If it
        // does not, each column is looked up in the table by its result name instead.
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
    // For a join or union this stays empty, even when single columns have a known table, and
    // UpdateBatch then refuses to save changes.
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
            // Key columns found through a join are not collected, because they would not identify
            // rows of a single base table.
            if (m.key && ti)
                store.keyColumns.push_back(i);
        } else {
            m = metaFromDriver(rec.field(i), cn.odbc && !cn.catalogueOnly);
            if (m.type == adVariant)
                untyped.push_back(i);
        }
        store.meta.push_back(m);
    }

    store.rows.clear();
    std::vector<DataTypeEnum> types(n);
    for (int i = 0; i < n; ++i)
        types[i] = store.meta[i].type;
    int id = 0;
    while (q.next()) {
        auto r = std::make_unique<Row>();
        r->values.reserve(n);
        for (int i = 0; i < n; ++i)
            r->values.push_back(fromDb(q.value(i), types[i]));
        r->id = ++id;
        store.rows.push_back(std::move(r));
        // Checked after the row was stored, so a limit of 2 ends with exactly two rows; 0 means no
        // limit.
        if (maxRecords > 0 && id >= maxRecords)
            break;
    }
    // Columns the driver could not type take the type of their first value that is not Null. This
    // has to wait until the rows are read. A column with nothing but Nulls stays adVariant.
    for (int i : untyped) {
        for (const auto& r : store.rows) {
            if (!r->values[i].isNull()) {
                store.meta[i].type = typeOfValue(r->values[i]);
                fillTypeDefaults(store.meta[i]);
                break;
            }
        }
    }
    // The store has to be complete by now: buildFields takes one Field per metadata entry, and
    // rebuildView picks the first row as the current one.
    store.open = true;
    ++store.epoch;
    rs.buildFields();
    rs.rebuildView();
}

}  // namespace detail

// ---- handle --------------------------------------------------------------------------------

Recordset Recordset::New()
{
    return Recordset(std::make_shared<RecordsetData>());
}

RecordsetData& Recordset::data() const
{
    // A handle without state gets one at first use, so the methods that go through here can treat
    // it as a closed recordset instead of testing for null.
    if (!d_)
        d_ = std::make_shared<RecordsetData>();
    return *d_;
}

// Runs the statement and loads its whole result, up to maxRecords, before returning. The recordset
// must be closed, and the connection open.
void Recordset::Open(const QString& sql, const Connection& connection, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, const QList<vb::Variant>& params, long options)
{
    Q_UNUSED(options);
    RecordsetData& d = data();
    if (d.isOpen())
        raiseOpen(kRecordsetSource);
    std::shared_ptr<ConnectionData> cn = connection.d_;
    if (!cn || !cn->open)
        raise(kInvalidConnection, kRecordsetSource,
              QStringLiteral("The connection cannot be used to perform this operation. It is "
                             "either closed or invalid in this context."));
    QSqlQuery q(cn->db);
    q.setForwardOnly(true);
    // The statement runs before the recordset is touched, so if it fails the recordset stays
    // closed with its earlier store.
    cn->exec(q, toDialect(sql, cn->dialect), params);
    auto store = std::make_shared<RowStore>();
    // Unspecified types fall back to forward-only and read-only. A read-only store makes setValue,
    // AddNew, Delete, Update and UpdateBatch raise NotUpdatable.
    store->cursorType = cursorType == adOpenUnspecified ? adOpenForwardOnly : cursorType;
    store->lockType = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    store->connection = cn;
    store->source = sql;
    d.store = store;
    // Filter and sort refer to columns by their place in the old metadata, so they must go before
    // rebuildView runs on the new store.
    d.filter.reset();
    d.filterText.clear();
    d.filterGroup = adFilterNone;
    d.sort.clear();
    d.sortText.clear();
    d.finishEdit();
    fetchInto(d, q, *cn, sql, d.maxRecords);
}

// Opens a recordset in memory from the fields added with Append; without fields it raises. Its
// lock type permits edits, but UpdateBatch raises until a connection is set.
void Recordset::Open()
{
    RecordsetData& d = data();
    if (d.isOpen())
        raiseOpen(kRecordsetSource);
    if (d.store->meta.empty())
        raiseBadArguments();
    d.store->open = true;
    d.store->cursorType = adOpenStatic;
    d.store->lockType = adLockBatchOptimistic;
    d.store->connection.reset();
    d.store->rows.clear();
    ++d.store->epoch;
    d.buildFields();
    d.rebuildView();
}

// Lets go of the store and puts a fresh, closed one in its place. Clones hold the old store
// themselves and stay open with its rows. Changes not yet sent are lost with the store unless a
// clone still holds it.
void Recordset::Close()
{
    RecordsetData& d = data();
    d.requireOpen();
    auto fresh = std::make_shared<RowStore>();
    // An in-memory recordset keeps its fields for the next Open.
    if (!d.store->connection && d.store->source.isEmpty())
        for (FieldMeta m : d.store->meta)
            fresh->meta.push_back(m);
    d.store = fresh;
    // The view holds plain pointers into the store just released, so it must not outlive it.
    d.view.clear();
    d.pos = -1;
    d.filter.reset();
    d.filterText.clear();
    d.filterGroup = adFilterNone;
    d.sort.clear();
    d.sortText.clear();
    d.finishEdit();
    d.buildFields();
}

ObjectStateEnum Recordset::State() const
{
    return d_ && d_->isOpen() ? adStateOpen : adStateClosed;
}

QString Recordset::Source() const
{
    return d_ ? d_->store->source : QString();
}

Fields& Recordset::Fields()
{
    return data().fields;
}

Field& Recordset::Fields(const QString& name)
{
    return data().fields.Item(name);
}

Field& Recordset::Fields(int index)
{
    return data().fields.Item(index);
}

// Goes to the first visible row. Rows deleted through this cursor remain in the view until it is
// rebuilt, which is why the moves skip them. With no visible row the position becomes -1.
void Recordset::MoveFirst()
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    d.finishEdit();
    long p = 0;
    while (p < long(d.view.size()) && !d.visible(d.view[p]))
        ++p;
    d.moveTo(p >= long(d.view.size()) ? -1 : p);
}

void Recordset::MoveLast()
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    d.finishEdit();
    long p = long(d.view.size()) - 1;
    while (p >= 0 && !d.visible(d.view[p]))
        --p;
    d.moveTo(p);
}

// Raises when already at EOF, so a loop has to test EOF before each call. From BOF, position -1,
// it reaches the first visible row. Moving ends an edit but keeps the values as pending.
void Recordset::MoveNext()
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    if (EOF())
        raiseNoCurrentRecord(kRecordsetSource);
    d.finishEdit();
    long p = d.pos + 1;
    while (p < long(d.view.size()) && !d.visible(d.view[p]))
        ++p;
    d.moveTo(p);
}

void Recordset::MovePrevious()
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    if (BOF())
        raiseNoCurrentRecord(kRecordsetSource);
    d.finishEdit();
    long p = d.pos - 1;
    while (p >= 0 && !d.visible(d.view[p]))
        --p;
    d.moveTo(p);
}

namespace {

// Steps n visible rows from p (p may be -1 or size); ends at -1 or size when it runs out.
long stepVisible(const RecordsetData& d, long p, long n)
{
    // Example: in a view of four rows with index 1 hidden, two steps forward from 0 pass 1, count
    // 2 and end at 3. From 4, one step back gives 3. With n = 0 the position is returned as it is,
    // hidden or not.
    const long size = long(d.view.size());
    while (n > 0) {
        ++p;
        while (p < size && !d.visible(d.view[p]))
            ++p;
        if (p >= size)
            return size;
        --n;
    }
    while (n < 0) {
        --p;
        while (p >= 0 && !d.visible(d.view[p]))
            --p;
        if (p < 0)
            return -1;
        ++n;
    }
    return p;
}

// Finds the view index of the row with this id. The id does not change with sorting, so a bookmark
// survives a new sort; if the filter has hidden the row, or the value is not a number, it raises.
long indexOfBookmark(const RecordsetData& d, const vb::Variant& bookmark)
{
    double id = 0;
    try {
        id = bookmark.toDouble();
    } catch (const vb::ErrObject&) {
        raiseBadArguments();
    }
    for (size_t i = 0; i < d.view.size(); ++i)
        if (d.view[i]->id == id && d.visible(d.view[i]))
            return long(i);
    raiseBadArguments();
}

}  // namespace

// Moves relative to the current, first or last visible row: two records from adBookmarkFirst lands
// on the third visible row. Running past an end stops at BOF or EOF without an error; starting
// beyond that end and going further out raises.
void Recordset::Move(long numRecords, BookmarkEnum start)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    d.finishEdit();
    long base = d.pos;
    // Starting one place outside the view and stepping inward finds the first or last visible row,
    // and yields the opposite end when there is none.
    if (start == adBookmarkFirst)
        base = stepVisible(d, -1, 1);
    else if (start == adBookmarkLast)
        base = stepVisible(d, long(d.view.size()), -1);
    else if (numRecords != 0 && ((EOF() && numRecords > 0) || (BOF() && numRecords < 0)))
        raiseNoCurrentRecord(kRecordsetSource);
    if (numRecords == 0) {
        d.moveTo(base);
        return;
    }
    d.moveTo(stepVisible(d, base, numRecords));
}

void Recordset::Move(long numRecords, const vb::Variant& startBookmark)
{
    if (startBookmark.isEmpty()) {
        Move(numRecords, adBookmarkCurrent);
        return;
    }
    // Bookmark() hands out a Double, and this tells a row's bookmark from the BookmarkEnum
    // constants: 1 as a Double is the row with id 1, 1 as a Long is adBookmarkFirst.
    if (startBookmark.type() != vb::VarType::Double) {
        Move(numRecords, static_cast<BookmarkEnum>(startBookmark.toLong()));
        return;
    }
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    d.finishEdit();
    const long base = indexOfBookmark(d, startBookmark);
    d.moveTo(numRecords == 0 ? base : stepVisible(d, base, numRecords));
}

bool Recordset::BOF() const
{
    // Both BOF and EOF are true in an empty recordset, on whichever end the position stands, so
    // the usual test for no rows works after any move.
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    // A row deleted through this cursor stays current until the cursor moves, even when it
    // was the last one: BOF and EOF turn true at the next move.
    return d.pos < 0 || (RecordCount() == 0 && d.pos >= long(d.view.size()));
}

bool Recordset::EOF() const
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    return d.pos >= long(d.view.size()) || (RecordCount() == 0 && d.pos < 0);
}

// Counts the visible rows without walking them: a view of 5 with 2 rows deleted since it was built
// gives 3. Delete must therefore keep hidden exact. A closed recordset gives -1.
long Recordset::RecordCount() const
{
    if (!d_ || !d_->isOpen())
        return -1;
    d_->sync();
    return long(d_->view.size()) - d_->hidden;
}

// Gives the place among the visible rows, from 1. With index 1 hidden, the row at index 3 is
// number 3.
long Recordset::AbsolutePosition() const
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    if (RecordCount() == 0)
        return adPosUnknown;
    if (d.pos < 0)
        return adPosBOF;
    if (d.pos >= long(d.view.size()))
        return adPosEOF;
    long n = 0;
    for (long i = 0; i <= d.pos; ++i)
        if (d.visible(d.view[i]))
            ++n;
    return n;
}

// The counterpart of AbsolutePosition: takes that many visible steps from before the first row.
// The range check comes first, so a bad position leaves both the cursor and a running edit alone.
void Recordset::setAbsolutePosition(long position)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    if (position < 1 || position > RecordCount())
        raiseBadArguments();
    d.finishEdit();
    d.moveTo(stepVisible(d, -1, position));
}

vb::Variant Recordset::Bookmark() const
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    // Uses current() and not requireCurrent(), so a row just deleted still gives its bookmark
    // until the cursor moves.
    Row* r = d.current();
    if (!r)
        raiseNoCurrentRecord(kRecordsetSource);
    return vb::Variant(double(r->id));
}

void Recordset::setBookmark(const vb::Variant& bookmark)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    // The bookmark is resolved before the edit ends, so an unknown one leaves the edit open and
    // the cursor where it was.
    const long p = indexOfBookmark(d, bookmark);
    d.finishEdit();
    d.moveTo(p);
}

// Searches from the start row in the given direction and stops at the first visible match; without
// one it ends at EOF, or at BOF when searching backward. The start row itself is tested, so a
// search for the next match needs skipRecords = 1: from index 1 it begins at index 2.
void Recordset::Find(const QString& criteria, long skipRecords, SearchDirectionEnum direction,
                     const vb::Variant& start)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    // Criteria that cannot be parsed raise here, before the edit is ended or the cursor moved.
    const auto node = parseCriteria(criteria, *d.store, true);
    d.finishEdit();
    long p = d.pos;
    if (!start.isEmpty()) {
        if (start.type() == vb::VarType::Double)
            p = indexOfBookmark(d, start);
        else if (start.toLong() == adBookmarkFirst)
            p = 0;
        else if (start.toLong() == adBookmarkLast)
            p = long(d.view.size()) - 1;
    }
    const long size = long(d.view.size());
    if (direction == adSearchBackward) {
        // Skipping counts places in the view, hidden rows included. The result is then pulled back
        // into the view, so a backward search can start from EOF.
        p -= skipRecords;
        if (p >= size)
            p = size - 1;
        for (; p >= 0; --p)
            if (d.visible(d.view[p]) && matches(*node, *d.view[p], *d.store)) {
                d.moveTo(p);
                return;
            }
        d.moveTo(-1);
    } else {
        // From BOF with nothing to skip the position is -1, which is raised to 0 so the search
        // covers the whole view.
        p += skipRecords;
        if (p < 0)
            p = 0;
        for (; p < size; ++p)
            if (d.visible(d.view[p]) && matches(*node, *d.view[p], *d.store)) {
                d.moveTo(p);
                return;
            }
        d.moveTo(size);
    }
}

// A text filter and a group filter exclude each other, as each setter clears the other one, so a
// text that is set is the whole answer.
vb::Variant Recordset::Filter() const
{
    RecordsetData& d = data();
    if (!d.filterText.isEmpty())
        return vb::Variant(d.filterText);
    return vb::Variant(d.filterGroup);
}

void Recordset::setFilter(const QString& criteria)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.finishEdit();
    const QString text = criteria.trimmed();
    if (text.isEmpty()) {
        d.filter.reset();
        d.filterText.clear();
    } else {
        // parseCriteria can raise; the old filter and its text are replaced after it succeeded, so
        // they keep matching each other.
        d.filter = parseCriteria(text, *d.store, false);
        d.filterText = criteria;
    }
    d.filterGroup = adFilterNone;
    // Without this, rebuildView would hold on to the current row if it passes the new filter; the
    // cursor is to start at the first match instead.
    d.pos = -1;
    d.rebuildView();
}

void Recordset::setFilter(FilterGroupEnum group)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.finishEdit();
    d.filter.reset();
    d.filterText.clear();
    // Each loaded row counts as fetched, so this group has the same effect as no filter.
    d.filterGroup = group == adFilterFetchedRecords ? adFilterNone : group;
    d.pos = -1;
    d.rebuildView();
}

void Recordset::setFilter(const vb::Variant& criteriaOrGroup)
{
    if (criteriaOrGroup.isString())
        setFilter(criteriaOrGroup.toString());
    else if (criteriaOrGroup.isNull() || criteriaOrGroup.isEmpty())
        setFilter(adFilterNone);
    else
        setFilter(static_cast<FilterGroupEnum>(criteriaOrGroup.toLong()));
}

QString Recordset::Sort() const
{
    return data().sortText;
}

// Parses the sort before storing anything, so a bad one leaves the old order in force. The cursor
// goes to the first row of the new order.
void Recordset::setSort(const QString& sort)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.finishEdit();
    d.sort = parseSort(sort, *d.store);
    d.sortText = sort;
    d.pos = -1;
    d.rebuildView();
}

// Adds a row of Nulls to the store and makes it current. It is put at the end of the view whatever
// the filter and sort say, and it takes its proper place at the next rebuild.
void Recordset::AddNew()
{
    RecordsetData& d = data();
    d.requireOpen();
    if (d.store->lockType == adLockReadOnly)
        raiseNotUpdatable();
    // Changes made by other cursors must be taken in now, because the epoch is marked as known
    // further down and they would be missed.
    d.sync();
    d.finishEdit();
    // Both are read before the new row extends the view. With three rows and the cursor at 3, EOF
    // is true now but not once the fourth is there.
    d.addFrom = d.current();
    d.addFromEOF = d.pos >= long(d.view.size());
    Row* r = d.store->addRow();
    d.view.push_back(r);
    // Marks the own change as seen. Otherwise the next sync would rebuild the view, and a filter
    // could drop the still empty row while it is being filled.
    d.knownEpoch = d.store->epoch;
    d.pos = long(d.view.size()) - 1;
    d.editRow = r;
    d.editMode = adEditAdd;
    d.editState = RowState::New;
}

// Just ends the edit; the values are in the row already. They reach the database through
// UpdateBatch.
void Recordset::Update()
{
    RecordsetData& d = data();
    d.requireOpen();
    if (d.store->lockType == adLockReadOnly)
        raiseNotUpdatable();
    d.finishEdit();
}

// Undoes the assignments since the edit began, or the whole row after AddNew. Without a running
// edit it does nothing, so it has no effect after Update or a move.
void Recordset::CancelUpdate()
{
    RecordsetData& d = data();
    d.requireOpen();
    if (d.editMode == adEditNone || !d.editRow)
        return;
    Row* r = d.editRow;
    if (d.editMode == adEditAdd) {
        // Takes in changes of other cursors before the epoch is marked as known below.
        d.sync();
        r->removed = true;
        ++d.store->epoch;
        d.finishEdit();
        // Back to the row that was current before the add; the rest of the view (its order,
        // rows edited since the filter was set) stays as it was.
        d.view.erase(std::remove(d.view.begin(), d.view.end(), r), d.view.end());
        d.knownEpoch = d.store->epoch;
        // The earlier row is looked up by pointer, since its index may have shifted. If it is gone
        // or there was none, the cursor returns to the end it came from.
        auto it = d.addFrom ? std::find(d.view.begin(), d.view.end(), d.addFrom) : d.view.end();
        if (it != d.view.end())
            d.pos = long(it - d.view.begin());
        else
            d.pos = d.addFromEOF ? long(d.view.size()) : -1;
        d.addFrom = nullptr;
        return;
    }
    // Puts back the copy made by beginEdit, state included. A row that already had pending changes
    // returns to those, not to its database values.
    r->values = d.editValues;
    r->dirty = d.editDirty;
    r->original = d.editOriginal;
    r->state = d.editState;
    ++r->version;
    d.finishEdit();
}

// Marks rows as deleted; for rows known to the database the statement follows in UpdateBatch. Any
// value other than adAffectCurrent takes the visible rows of the view, so rows left out by the
// filter are spared.
void Recordset::Delete(AffectEnum affect)
{
    RecordsetData& d = data();
    d.requireOpen();
    if (d.store->lockType == adLockReadOnly)
        raiseNotUpdatable();
    d.sync();
    std::vector<Row*> targets;
    if (affect == adAffectCurrent) {
        targets.push_back(&d.requireCurrent());
    } else {
        for (Row* r : d.view)
            if (d.visible(r) && r->state != RowState::Deleted)
                targets.push_back(r);
    }
    d.finishEdit();
    for (Row* r : targets) {
        // A New row already sent in the open transaction exists in the database, so it takes the
        // other branch and gets a DELETE later.
        if (r->state == RowState::New && !r->sent) {
            r->removed = true;  // never reached the database: gone at once
            r->state = RowState::Deleted;
        } else {
            // UpdateBatch locates the row by its original values, so they are kept before the
            // state changes.
            r->keepOriginal();
            r->state = RowState::Deleted;
            ++r->version;
        }
        // Under the pending filter a deleted row stays visible and must not be counted, or
        // RecordCount would come out too low.
        if (!d.visible(r))
            ++d.hidden;
    }
    // The row stays current (marked deleted) until the cursor moves.
    ++d.store->epoch;
    // This cursor keeps its view, with the deleted row still current, while clones see a new epoch
    // and rebuild theirs.
    d.knownEpoch = d.store->epoch;
}

// Drops pending changes: new rows are removed, while changed and deleted rows get their original
// values back. A field read as 5 and set to 7 is 5 again.
void Recordset::CancelBatch(AffectEnum affect)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.finishEdit();
    std::vector<Row*> targets;
    if (affect == adAffectCurrent) {
        if (Row* r = d.current())
            targets.push_back(r);
    } else if (affect == adAffectGroup) {
        targets = d.view;
    } else {
        for (auto& up : d.store->rows)
            targets.push_back(up.get());
    }
    for (Row* r : targets) {
        // A row that was sent is left alone, because the commit or rollback of its transaction
        // decides about it.
        if (r->removed || !r->pending() || r->sent)
            continue;
        if (r->state == RowState::New) {
            r->removed = true;
            continue;
        }
        if (!r->original.empty())
            r->values = r->original;
        r->original.clear();
        r->dirty.clear();
        r->state = RowState::Unmodified;
        r->conflict = false;
        ++r->version;
    }
    ++d.store->epoch;
    d.rebuildView();
}

// Reports the row's pending state. It also works on a deleted row that is still current, and a row
// sent inside a transaction keeps its pending status until the commit.
long Recordset::Status() const
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    Row* r = d.current();
    if (!r)
        raiseNoCurrentRecord(kRecordsetSource);
    long s = adRecUnmodified;
    switch (r->state) {
    case RowState::New: s = adRecNew; break;
    case RowState::Modified: s = adRecModified; break;
    case RowState::Deleted: s = adRecDeleted; break;
    default: break;
    }
    // The flag is added to the state, so a failed change reads as adRecModified combined with
    // adRecConcurrencyViolation.
    if (r->conflict)
        s |= adRecConcurrencyViolation;
    return s;
}

EditModeEnum Recordset::EditMode() const
{
    return d_ ? d_->editMode : adEditNone;
}

Connection Recordset::ActiveConnection() const
{
    RecordsetData& d = data();
    return Connection(d.store->connection);
}

// Attaches an open connection or, with an empty handle, detaches the recordset. The rows stay
// usable without a connection, and changes made meanwhile can be sent once one is set again.
void Recordset::setActiveConnection(const Connection& connection)
{
    RecordsetData& d = data();
    if (!connection.d_) {
        d.store->connection.reset();
        return;
    }
    if (!connection.d_->open)
        raise(kInvalidConnection, kRecordsetSource,
              QStringLiteral("The connection cannot be used to perform this operation. It is "
                             "either closed or invalid in this context."));
    d.store->connection = connection.d_;
}

void Recordset::setActiveConnection(std::nullptr_t)
{
    data().store->connection.reset();
}

// Sends the pending rows, one statement each. Outside a transaction they are accepted at once;
// inside one they keep their pending state and a SentState until it ends. Conflicting rows do not
// stop the batch: they are flagged, the rest is sent, and the error is raised at the end. Any
// other error stops it at that row.
void Recordset::UpdateBatch(AffectEnum affect)
{
    RecordsetData& d = data();
    d.requireOpen();
    RowStore& store = *d.store;
    if (store.lockType == adLockReadOnly)
        raiseNotUpdatable();
    d.sync();
    d.finishEdit();
    std::shared_ptr<ConnectionData> cn = store.connection;
    if (!cn || !cn->open || cn->catalogueOnly)
        raise(kInvalidConnection, kRecordsetSource,
              QStringLiteral("The connection cannot be used to perform this operation. It is "
                             "either closed or invalid in this context."));

    std::vector<Row*> rows;
    if (affect == adAffectCurrent) {
        if (Row* r = d.current())
            rows.push_back(r);
    } else if (affect == adAffectGroup) {
        rows = d.view;
    } else {
        for (auto& up : store.rows)
            rows.push_back(up.get());
    }
    // A row sent before in this transaction is taken again just when its version has changed
    // since; otherwise a second call would repeat the statement.
    std::vector<Row*> todo;
    for (Row* r : rows)
        if (!r->removed && r->pending() && (!r->sent || r->sent->version != r->version))
            todo.push_back(r);
    // Returning before the table checks lets a recordset without changes pass, even one from a
    // join.
    if (todo.empty())
        return;

    if (store.baseTable.isEmpty())
        raise(vb::ErrNumber::GeneralFailure, kRecordsetSource,
              QStringLiteral("Insufficient base table information for updating or refreshing."));
    const TableInfo* ti = cn->tableInfo(store.baseTable);
    std::vector<int> keys;
    if (store.tableHasKey && ti) {
        int tableKeys = 0;
        for (const ColumnInfo& c : ti->columns)
            if (c.key)
                ++tableKeys;
        // The select must contain the whole primary key. With a key of two columns and just one of
        // them selected, 1 < 2 raises, as the condition could match several rows.
        keys = store.keyColumns;
        if (int(keys.size()) < tableKeys)
            raise(vb::ErrNumber::GeneralFailure, kRecordsetSource,
                  QStringLiteral("Insufficient key column information for updating or refreshing."));
    } else {
        // Without a key the base columns together identify the row. Long columns are left out of
        // the comparison.
        for (size_t i = 0; i < store.meta.size(); ++i) {
            const FieldMeta& m = store.meta[i];
            if (!m.baseColumn.isEmpty() && !(m.attributes & adFldLong))
                keys.push_back(int(i));
        }
    }
    int identityColumn = -1;
    for (size_t i = 0; i < store.meta.size(); ++i)
        if (store.meta[i].autoIncrement)
            identityColumn = int(i);

    const Dialect dialect = cn->dialect;
    const QString table = quoteName(store.baseTable, dialect);
    auto col = [&](int i) { return quoteName(store.meta[i].baseColumn, dialect); };
    // Statements are prepared once per shape (kind, columns written, Nulls in the condition)
    // and reused for every row of that shape.
    struct Prepared {
        QString sql;
        std::shared_ptr<QSqlQuery> query;
    };
    QHash<QByteArray, Prepared> prepared;
    std::vector<const vb::Variant*> params;
    // Returns the executed statement for a shape, calling build and prepare just the first time
    // the shape appears. Two updates of the same columns share one statement, with new values
    // bound. Since binding goes by position, params must hold the values in the order of the
    // question marks.
    auto run = [&](const QByteArray& shape, const auto& build) -> QSqlQuery& {
        Prepared& p = prepared[shape];
        if (!p.query) {
            p.sql = build();
            p.query = std::make_shared<QSqlQuery>(cn->db);
            p.query->setForwardOnly(true);
            cn->prepare(*p.query, p.sql);
        }
        for (size_t i = 0; i < params.size(); ++i)
            p.query->bindValue(int(i), toDb(*params[i], dialect));
        if (!p.query->exec())
            cn->raiseSqlError(p.query->lastError(), p.sql);
        return *p.query;
    };
    // Condition columns: the key, then the written columns that the key does not hold.
    std::vector<char> isKey(store.meta.size(), 0);
    for (int k : keys)
        isKey[k] = 1;
    std::vector<int> whereCols;
    // Collects the condition's columns, extends the shape and adds the parameters. Written columns
    // are compared with their old values as well, so a change by someone else to the same column
    // leaves no row to match and shows up as a conflict.
    auto conditionOf = [&](const std::vector<vb::Variant>& baseline, const std::vector<int>& written,
                           QByteArray& shape) {
        whereCols = keys;
        for (int c : written)
            if (!isKey[c] && !(store.meta[c].attributes & adFldLong))
                whereCols.push_back(c);
        shape += '|';
        for (int c : whereCols) {
            // In SQL a comparison with NULL matches nothing, so such a column is tested with IS
            // NULL and takes no parameter. That changes the text, hence the n or v in the shape.
            const bool null = baseline[c].isNull() || baseline[c].isEmpty();
            // The ordinal is split over two bytes, so that columns above 127 stay distinct: 130
            // gives 2 and 1, while 2 gives 2 and 0.
            shape += char(c & 0x7f);
            shape += char(c >> 7);
            shape += null ? 'n' : 'v';
            if (!null)
                params.push_back(&baseline[c]);
        }
    };
    // Relies on whereCols as the preceding conditionOf left it, so both must get the same baseline
    // for the text and the parameters to agree.
    auto conditionText = [&](const std::vector<vb::Variant>& baseline) {
        QStringList conds;
        for (int c : whereCols)
            conds << col(c) + (baseline[c].isNull() || baseline[c].isEmpty() ? QStringLiteral(" IS NULL")
                                                                               : QStringLiteral(" = ?"));
        return conds.join(QStringLiteral(" AND "));
    };
    const QString tooMany = QStringLiteral(
        "Key column information is insufficient or incorrect. Too many rows were affected by "
        "update.");

    int conflicts = 0;
    // Settles the sent rows at once when no transaction is open. Otherwise it registers the store
    // with the connection, once even after several batches, so that commit or rollback can reach
    // it.
    auto finish = [&]() {
        if (!cn->inTransaction) {
            acceptSentRows(store);
        } else {
            bool known = false;
            for (auto& w : cn->sentStores)
                if (w.lock().get() == &store)
                    known = true;
            if (!known)
                cn->sentStores.push_back(d.store);
        }
    };
    try {
        std::vector<int> dirty;
        for (Row* r : todo) {
            const bool sentBefore = bool(r->sent);
            // What the database holds now: for a row sent earlier in the transaction that is the
            // sent state, not the original. If 5 was read, 7 sent and 9 assigned since, the
            // condition must look for 7.
            const std::vector<vb::Variant>& baseline =
                sentBefore ? r->sent->values : r->originalValues();
            const bool baselineExists = sentBefore ? r->sent->exists : r->state != RowState::New;
            dirty.clear();
            // Computed columns have no base column to write to, and identity values are assigned
            // by the server, so neither appears in a statement.
            for (size_t i = 0; i < r->dirty.size(); ++i)
                if (r->dirty[i] && !store.meta[i].baseColumn.isEmpty() && !store.meta[i].autoIncrement)
                    dirty.push_back(int(i));
            bool nowExists = baselineExists;
            bool conflict = false;
            vb::Variant identityBefore;
            bool identityFilled = false;
            params.clear();
            QByteArray shape;
            if (r->state == RowState::Deleted) {
                // If an earlier batch of this transaction has deleted the row already, no
                // statement is needed.
                if (baselineExists) {
                    shape += 'D';
                    conditionOf(baseline, {}, shape);
                    QSqlQuery& q = run(shape, [&] {
                        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, conditionText(baseline));
                    });
                    const int n = q.numRowsAffected();
                    // No row hit means that the row is gone or a compared value differs. More than
                    // one means that the condition does not identify a single row, which is an
                    // error and not a conflict.
                    if (n == 0)
                        conflict = true;
                    else if (n > 1)
                        raise(vb::ErrNumber::GeneralFailure, kRecordsetSource, tooMany);
                }
                nowExists = false;
            } else if (!baselineExists) {
                shape += 'I';
                // Names just the assigned columns, so the database's defaults apply to the others;
                // a row with no assignment is inserted with defaults throughout.
                for (int c : dirty) {
                    shape += char(c & 0x7f);
                    shape += char(c >> 7);
                    params.push_back(&r->values[c]);
                }
                QSqlQuery& q = run(shape, [&] {
                    if (dirty.empty())
                        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
                    QStringList cols, marks;
                    for (int c : dirty) {
                        cols << col(c);
                        marks << QStringLiteral("?");
                    }
                    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
                });
                const vb::Variant id = cn->readIdentity(q);
                if (identityColumn >= 0 && !id.isNull()) {
                    // The earlier value is kept so that a rollback can put it back.
                    identityBefore = r->values[identityColumn];
                    r->values[identityColumn] = id;
                    identityFilled = true;
                }
                nowExists = true;
            } else if (!dirty.empty()) {
                shape += 'U';
                for (int c : dirty) {
                    shape += char(c & 0x7f);
                    shape += char(c >> 7);
                    params.push_back(&r->values[c]);
                }
                // Must follow the loop above: the question marks of SET come before those of
                // WHERE, and the parameters have to be in the same order.
                conditionOf(baseline, dirty, shape);
                QSqlQuery& q = run(shape, [&] {
                    QStringList sets;
                    for (int c : dirty)
                        sets << col(c) + QStringLiteral(" = ?");
                    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(table, sets.join(QStringLiteral(", ")), conditionText(baseline));
                });
                const int n = q.numRowsAffected();
                if (n == 0)
                    conflict = true;
                else if (n > 1)
                    raise(vb::ErrNumber::GeneralFailure, kRecordsetSource, tooMany);
            }
            if (conflict) {
                // The row gets no SentState from this attempt, so it stays pending with its dirty
                // columns and can be sent again.
                r->conflict = true;
                ++conflicts;
                continue;
            }
            r->conflict = false;
            if (!r->sent) {
                r->sent = std::make_unique<SentState>();
                r->sent->dirty = r->dirty;
            } else {
                // A second send in the same transaction adds its columns to those of the first,
                // because a rollback has to make both sets pending again.
                if (r->sent->dirty.size() < r->dirty.size())
                    r->sent->dirty.resize(r->dirty.size(), false);
                for (size_t i = 0; i < r->dirty.size(); ++i)
                    if (r->dirty[i])
                        r->sent->dirty[i] = true;
            }
            // Just the first filled identity is recorded, since a rollback returns to the value
            // from before the first send.
            if (identityFilled && r->sent->identityColumn < 0) {
                r->sent->identityColumn = identityColumn;
                r->sent->identityBefore = identityBefore;
            }
            // From here on this is the row's baseline for the next batch and what a commit
            // accepts. The version stored with it tells whether the row has changed afterwards.
            r->sent->values = r->values;
            r->sent->exists = nowExists;
            r->sent->version = r->version;
            // The next send must write just the columns assigned from now on; the cleared flags
            // survive in sent->dirty.
            r->dirty.clear();
        }
    } catch (...) {
        // The rows sent before the error have reached the database, so they are settled or
        // registered as after a full batch; otherwise they would be sent twice.
        finish();
        throw;
    }
    finish();
    if (conflicts > 0)
        raise(vb::ErrNumber::ConcurrencyViolation, kRecordsetSource, kConflict);
}

// Gives a second cursor over the same rows, with its own position and without the filter or sort
// of this one. Values and pending changes are shared: an assignment through one is seen through
// the other.
Recordset Recordset::Clone(LockTypeEnum lockType) const
{
    RecordsetData& d = data();
    d.requireOpen();
    Q_UNUSED(lockType);
    auto c = std::make_shared<RecordsetData>();
    c->store = d.store;
    c->buildFields();
    c->rebuildView();
    return Recordset(c);
}

CursorTypeEnum Recordset::CursorType() const
{
    return data().store->cursorType;
}

// The type is fixed while the recordset is open. Open with a statement creates a new store and
// takes the type from its own argument.
void Recordset::setCursorType(CursorTypeEnum cursorType)
{
    RecordsetData& d = data();
    if (d.isOpen())
        raiseOpen(kRecordsetSource);
    d.store->cursorType = cursorType;
}

LockTypeEnum Recordset::LockType() const
{
    return data().store->lockType;
}

void Recordset::setLockType(LockTypeEnum lockType)
{
    RecordsetData& d = data();
    if (d.isOpen())
        raiseOpen(kRecordsetSource);
    d.store->lockType = lockType;
}

long Recordset::MaxRecords() const
{
    return data().maxRecords;
}

// Takes effect at the next Open with a statement, where fetchInto reads it; rows already loaded
// stay. A negative number counts as 0, no limit.
void Recordset::setMaxRecords(long maxRecords)
{
    data().maxRecords = maxRecords < 0 ? 0 : maxRecords;
}

}  // namespace ado
