#pragma once

// Shared state behind the Connection and Recordset handles. Not part of the public interface.

#include "platform/ado/Connection.h"
#include "platform/ado/Dialect.h"
#include "platform/ado/Enums.h"
#include "platform/ado/ErrorTexts.h"
#include "platform/ado/Field.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Variant.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;
struct sqlite3_stmt;

namespace ado::detail {

[[noreturn]] void raise(long number, const QString& source, const QString& description);
// One of the layer's own errors: its number and its description from the table.
[[noreturn]] void raise(ErrorText text, const QString& source, const QString& arg1 = QString(),
                        const QString& arg2 = QString());
[[noreturn]] void raiseClosed(const QString& source);
[[noreturn]] void raiseOpen(const QString& source);
[[noreturn]] void raiseNoCurrentRecord(const QString& source);
[[noreturn]] void raiseNotUpdatable();
[[noreturn]] void raiseBadArguments();
[[noreturn]] void raiseInvalidConnection();

inline const QString kRecordsetSource = QStringLiteral("ADODB.Recordset");
inline const QString kConnectionSource = QStringLiteral("ADODB.Connection");
inline const QString kFieldSource = QStringLiteral("ADODB.Field");
inline const QString kFieldsSource = QStringLiteral("ADODB.Fields");

// ---- field metadata ----------------------------------------------------------------------

struct FieldMeta {
    QString name;
    DataTypeEnum type = adVariant;
    long definedSize = 0;
    int precision = 0;
    int scale = 0;
    long attributes = 0;
    bool autoIncrement = false;
    bool key = false;
    QString baseTable;  // empty: computed column
    QString baseColumn;
};

// A column as the catalogue declares it.
struct ColumnInfo {
    QString name;
    DataTypeEnum type = adVariant;
    long definedSize = 0;
    int precision = 0;
    int scale = 0;
    bool nullable = true;
    bool key = false;
    bool identity = false;
};

struct TableInfo {
    QString name;
    std::vector<ColumnInfo> columns;
    bool hasPrimaryKey = false;
    const ColumnInfo* column(const QString& name) const;
};

// Type code, size, precision and scale of a declared type ("varchar(50)", "int", "money").
ColumnInfo columnFromDeclaredType(const QString& declared);
void fillTypeDefaults(FieldMeta& meta);
long attributesFor(const ColumnInfo& c);

bool isTextType(int type);
bool isNumericType(int type);
bool isDateType(int type);

// ---- values ------------------------------------------------------------------------------

// A database value as the field's type gives it.
vb::Variant fromDb(const QVariant& value, DataTypeEnum type);
// The same for a column: wide decimal and numeric columns keep every digit (see Values.cpp).
vb::Variant fromDb(const QVariant& value, const FieldMeta& meta);
// A parameter value as the back end takes it (dates as text on SQLite).
QVariant toDb(const vb::Variant& value, Dialect dialect);
// The provider's conversion on assignment; raises MultipleStep on failure.
vb::Variant coerce(const vb::Variant& value, const FieldMeta& meta);
[[noreturn]] void multipleStep();

// Exact values (Decimals.cpp). A decimal or numeric column travels as a double up to 15 digits,
// wider as a 64-bit integer (no decimals, up to 18 digits) or as money (up to four decimals and
// 14 integer digits); anything wider stays a double.
enum class Carrier { Double, Integer, Money };
Carrier carrierOf(const FieldMeta& meta);
// value * 10^decimals of a number text, exactly; MultipleStep when it is no number or too large.
long long exactScaled(const QString& text, int decimals);
// A value for a wide decimal column; MultipleStep beyond the column's integer digits.
vb::Variant toWideDecimal(const vb::Variant& value, const FieldMeta& meta, Carrier carrier);
// A wide decimal as the driver gives it; empty when the value does not fit the carrier.
std::optional<vb::Variant> wideDecimalFromDb(const QVariant& value, const FieldMeta& meta, Carrier carrier);

// ---- SQL text ------------------------------------------------------------------------------

// What a select reads from a single base table: the table and, per select-list item, the base
// column ("*" expands to every column of the table; "" is a computed item).
struct SelectShape {
    QString table;  // empty: not a single-table select
    bool valid = false;
    struct Item {
        bool star = false;
        QString column;  // base column, empty when computed
        QString alias;   // result name when given
    };
    std::vector<Item> items;
};
SelectShape parseSelect(const QString& tsql);
bool startsWithKeyword(const QString& sql, const char* keyword);

// ---- rows --------------------------------------------------------------------------------

enum class RowState : std::uint8_t { Unmodified, New, Modified, Deleted };

// What an UpdateBatch sent inside the open transaction, so that a commit can accept it and a
// rollback can leave the row pending as before.
struct SentState {
    std::vector<vb::Variant> values;  // the row as the database now holds it (in the transaction)
    bool exists = false;              // the row exists in the database after the statements
    std::uint32_t version = 0;        // the row's version when sent
    std::vector<bool> dirty;          // columns pending before the send
    int identityColumn = -1;          // filled by the insert
    vb::Variant identityBefore;
};

// What a walk reads of every row (its values, state and bookmark) comes first, in one cache
// line; the rest serves edits and saves.
struct Row {
    std::vector<vb::Variant> values;
    int id = 0;  // bookmark
    std::uint32_t version = 0;
    RowState state = RowState::Unmodified;
    bool conflict = false;
    bool removed = false;                // gone for good: accepted delete or cancelled add
    const vb::Variant* cells = nullptr;  // a fetched row's values while `values` is empty
    std::vector<vb::Variant> original;   // empty while equal to values
    std::vector<bool> dirty;             // columns assigned since the last accepted state
    std::unique_ptr<SentState> sent;

    const std::vector<vb::Variant>& originalValues() const { return original.empty() ? values : original; }
    bool pending() const { return state != RowState::Unmodified; }
    void keepOriginal()
    {
        if (original.empty())
            original = values;
    }
};

struct ConnectionData;
struct CriteriaNode;

// A row ends in its block, which its store frees with the others.
struct RowDestroy {
    void operator()(Row* r) const noexcept { r->~Row(); }
};
using RowPtr = std::unique_ptr<Row, RowDestroy>;

// The memory of a store's rows: blocks of rows side by side, so that a load makes one
// allocation per block and a walk reads the rows in order.
class RowBlocks {
public:
    RowBlocks() = default;
    RowBlocks(const RowBlocks&) = delete;
    RowBlocks& operator=(const RowBlocks&) = delete;
    ~RowBlocks();
    Row* make();  // a new default row

private:
    static constexpr size_t kRowsPerBlock = 256;
    std::vector<Row*> blocks_;
    size_t used_ = kRowsPerBlock;
};

// The values of fetched rows, a row's side by side, in blocks that never move.
class CellBlocks {
public:
    CellBlocks() = default;
    CellBlocks(const CellBlocks&) = delete;
    CellBlocks& operator=(const CellBlocks&) = delete;
    ~CellBlocks() { clear(); }
    // Room for n values, to be constructed in place by the caller, one after the other.
    vb::Variant* room(size_t n);
    void constructed(size_t n) { blocks_.back().used += n; }
    void clear();

private:
    static constexpr size_t kCellsPerBlock = 16384;
    struct Block {
        vb::Variant* cells;
        size_t used;
        size_t capacity;
    };
    std::vector<Block> blocks_;
};

// Rows and metadata, shared by a recordset and its clones.
struct RowStore {
    std::vector<FieldMeta> meta;
    RowBlocks rowBlocks;       // before the rows: they end first
    std::vector<RowPtr> rows;  // fetch order, then added rows; index = id - 1
    // The values of the fetched rows, while a row's own `values` is empty; a row takes its
    // own copy (expand) before it or its state changes.
    CellBlocks cells;
    std::shared_ptr<ConnectionData> connection;
    QString source;
    QString baseTable;
    std::vector<int> keyColumns;  // ordinals of the key in this recordset
    bool tableHasKey = false;
    CursorTypeEnum cursorType = adOpenForwardOnly;
    LockTypeEnum lockType = adLockReadOnly;
    bool open = false;
    std::uint64_t epoch = 0;  // bumped when rows appear or disappear

    // The columns last found from each text, by the text's address; checked before use,
    // against the text itself, which a name of 8-bit characters keeps a copy of.
    struct NameHint {
        const void* text = nullptr;
        int column = -1;
        int length = -1;
        char bytes[24] = {};
    };
    mutable std::array<NameHint, 8> nameHints{};

    // Ordinal of a column by name, case ignored; -1 when none. A name asked for again from the
    // same text (a caller's loop) is found at once.
    int indexOf(const QString& name) const;
    int indexOf(const char* utf8) const;
    static size_t hintSlot(const void* text)
    {
        const auto p = reinterpret_cast<std::uintptr_t>(text);
        return (p ^ (p >> 5) ^ (p >> 11)) & 7;
    }
    // The column of a C string that is the text last found at its address; -1 to look it up.
    int hintedColumn(const char* utf8) const
    {
        const NameHint& h = nameHints[hintSlot(utf8)];
        if (h.text != utf8 || h.length < 0 || h.column < 0 || size_t(h.column) >= meta.size())
            return -1;
        for (int i = 0; i < h.length; ++i)
            if (utf8[i] != h.bytes[i])
                return -1;
        return utf8[h.length] == 0 ? h.column : -1;
    }
    Row* addRow();
    // An unmodified row at the end, whose values were constructed at `cells` (from room()).
    Row* addFetchedRow(const vb::Variant* values);
    bool hasPending() const;

    static const vb::Variant& valueOf(const Row& r, int column)
    {
        return r.values.empty() ? r.cells[column] : r.values[size_t(column)];
    }
    // Gives a fetched row its own values, before anything changes it or its state.
    void expand(Row& r) const
    {
        if (r.values.empty() && r.cells)
            r.values.assign(r.cells, r.cells + meta.size());
    }
};

// One cursor over a store.
struct RecordsetData : std::enable_shared_from_this<RecordsetData> {
    RecordsetData();
    std::shared_ptr<RowStore> store;
    Fields fields;
    std::vector<Row*> view;
    long pos = -1;    // -1: BOF; view.size(): EOF
    long hidden = 0;  // rows of the view deleted since it was built
    std::uint64_t knownEpoch = 0;
    long maxRecords = 0;
    UpdateCriteriaEnum updateCriteria = adCriteriaUpdCols;

    QString filterText;
    int filterGroup = adFilterNone;
    std::shared_ptr<const CriteriaNode> filter;
    QString sortText;
    struct SortKey {
        int column;
        bool descending;
    };
    std::vector<SortKey> sort;

    // Edit buffer of the current row.
    EditModeEnum editMode = adEditNone;
    Row* editRow = nullptr;
    std::vector<vb::Variant> editValues;
    std::vector<bool> editDirty;
    std::vector<vb::Variant> editOriginal;
    RowState editState = RowState::Unmodified;
    // Where CancelUpdate of an AddNew goes back to: the row current before it, or BOF / EOF.
    Row* addFrom = nullptr;
    bool addFromEOF = false;

    // Pending state: closed handles create the store lazily.
    CursorTypeEnum pendingCursorType = adOpenForwardOnly;
    LockTypeEnum pendingLockType = adLockReadOnly;

    void resetFields();
    void buildFields();
    // The checks of every move and read, inline: a walk makes them per row.
    bool isOpen() const { return store && store->open; }
    void requireOpen(const QString& source = kRecordsetSource) const
    {
        if (!isOpen())
            raiseClosed(source);
    }
    Row* current() const  // nullptr at BOF/EOF
    {
        return pos < 0 || pos >= long(view.size()) ? nullptr : view[size_t(pos)];
    }
    // A row deleted through this cursor stays current until the cursor moves, even when it
    // was the last one: BOF and EOF turn true at the next move.
    bool atBOF() const { return pos < 0 || (long(view.size()) == hidden && pos >= long(view.size())); }
    bool atEOF() const { return pos >= long(view.size()) || (long(view.size()) == hidden && pos < 0); }
    Row& requireCurrent() const  // raises NoCurrentRecord / DeletedRow
    {
        Row* r = current();
        if (!r || r->removed || r->state == RowState::Deleted)
            raiseNotCurrent();
        return *r;
    }
    [[noreturn]] void raiseNotCurrent() const;
    bool visible(const Row* r) const
    {
        if (r->removed)
            return false;
        if (r->state == RowState::Deleted)
            return filterGroup == adFilterPendingRecords || filterGroup == adFilterConflictingRecords ||
                   filterGroup == adFilterAffectedRecords;
        return true;
    }
    void sync();  // adapts the view after another cursor changed the store
    void rebuildView();
    void moveTo(long p);  // p in [-1, size]; skips rows no longer visible
    void finishEdit();    // implicit Update when moving off an edited row
    void beginEdit(Row& r);
    void setValue(int column, const vb::Variant& value);
};

// ---- connections ---------------------------------------------------------------------------

struct ConnectionData {
    ConnectionData();
    ~ConnectionData();
    QString qtName;
    QSqlDatabase db;
    bool open = false;
    bool odbc = false;
    bool catalogueOnly = false;  // the "Master" catalogue of a folder
    Dialect dialect = Dialect::SqlServer;
    CursorLocationEnum cursorLocation = adUseServer;
    QString connectionString;  // as given, for scrubbing error texts
    QString database;
    QString cacheKey;  // identifies the database for the metadata cache
    bool inTransaction = false;
    long commandTimeout = 30;     // seconds a statement may wait; 0 without limit
    long connectionTimeout = 15;  // seconds the login may take; 0 without limit
    vb::Variant lastIdentity;
    std::vector<std::weak_ptr<RowStore>> sentStores;

    void requireOpen() const;
    void close();
    [[noreturn]] void raiseSqlError(const QSqlError& error, const QString& what) const;
    QString providerSource() const;
    // A prepared, executed statement; raises on failure.
    void exec(QSqlQuery& q, const QString& sql, const QList<vb::Variant>& params) const;
    // Prepares with the command timeout on the statement; raises on failure.
    void prepare(QSqlQuery& q, const QString& sql) const;
    void applyStatementTimeout(QSqlQuery& q) const;
    const TableInfo* tableInfo(const QString& table);
    vb::Variant readIdentity(QSqlQuery& insertQuery);
    void acceptSent();
    void revertSent();
};

// A commit accepts what UpdateBatch sent; a rollback leaves the rows pending as before.
void acceptSentRows(RowStore& store);
void revertSentRows(RowStore& store);

// Fills a store from an executed query.
void fetchInto(RecordsetData& rs, QSqlQuery& q, ConnectionData& cn, const QString& tsql, long maxRecords);
// The SQLite statement under a query of the embedded driver; null for any other driver.
sqlite3_stmt* sqliteStatementOf(const QSqlQuery& q);
// Binds the values (in placeholder order) to a prepared statement and runs it; raises on failure.
void runPrepared(const ConnectionData& cn, QSqlQuery& q, const QString& sql,
                 const std::vector<const vb::Variant*>& params);
// The rows of an executed select of the embedded back end, read from its statement (the
// store's fields already set); false, reading nothing, when the query is not such a select.
bool fetchSqliteRows(RowStore& store, QSqlQuery& q, const ConnectionData& cn, long maxRecords);

}  // namespace ado::detail
