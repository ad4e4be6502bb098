/*
 * Turns calls on a recordset handle into changes of a cursor: a view of row pointers and a
 * position, where -1 is BOF and the view's size is EOF. Rows and metadata sit in a store that
 * clones share, while view, filter and sort belong to each cursor. The moving methods require an
 * open recordset, call sync() to take in changes by other cursors, finish a running edit and then
 * hand a target to moveTo(). Filtering and sorting parse their text and rebuild the view. Rows
 * that visible() rejects can remain in the view and are stepped over.
 */
#include "platform/ado/Recordset.h"

#include "platform/ado/Criteria.h"
#include "platform/ado/Internal.h"

#include <QSqlQuery>
#include <algorithm>

// The recordset handle: opening, fields, moving, finding, filtering and sorting. The rows
// and the view are in RecordsetView.cpp, editing in RecordsetEdit.cpp, the fetch in
// RecordsetFetch.cpp and the batch update in RecordsetBatch.cpp.

namespace ado {

using namespace detail;

namespace detail {

namespace {
}  // namespace

void raiseNotUpdatable()
{
    raise(ErrorText::NotUpdatable, kRecordsetSource);
}

void raiseBadArguments()
{
    raise(ErrorText::BadArguments, kRecordsetSource);
}

void raiseInvalidConnection()
{
    raise(ErrorText::InvalidConnection, kRecordsetSource);
}

}  // namespace detail

// ---- handle --------------------------------------------------------------------------------

Recordset Recordset::New()
{
    return Recordset(std::make_shared<RecordsetData>());
}

RecordsetData& Recordset::create() const
{
    d_ = std::make_shared<RecordsetData>();
    return *d_;
}

void Recordset::Open(const QString& sql, const Connection& connection, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, const QList<vb::Variant>& params, long options)
{
    Q_UNUSED(options);
    RecordsetData& d = data();
    if (d.isOpen())
        raiseOpen(kRecordsetSource);
    std::shared_ptr<ConnectionData> cn = connection.d_;
    if (!cn || !cn->open)
        raiseInvalidConnection();
    QSqlQuery q(cn->db);
    // Forward-only has to be set before the statement runs; one pass is enough, as the rows are
    // read into the store.
    q.setForwardOnly(true);
    cn->exec(q, toDialect(sql, cn->dialect), params);
    auto store = std::make_shared<RowStore>();
    store->cursorType = cursorType == adOpenUnspecified ? adOpenForwardOnly : cursorType;
    store->lockType = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    store->connection = cn;
    store->source = sql;
    // The new store is put in place after the statement has run, so a statement that fails leaves
    // the recordset closed with its former store.
    d.store = store;
    d.filter.reset();
    d.filterText.clear();
    d.filterGroup = adFilterNone;
    d.sort.clear();
    d.sortText.clear();
    d.finishEdit();
    fetchInto(d, q, *cn, sql, d.maxRecords);
}

// Opens without a connection on the fields added by Append(), starting with no rows. Without any
// field it raises BadArguments.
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
    // Rows go before cells because a fetched row points into the cells. The view holds pointers to
    // rows too, so rebuildView() has to follow.
    d.store->rows.clear();
    d.store->cells.clear();
    ++d.store->epoch;
    d.buildFields();
    d.rebuildView();
}

// Swaps in a fresh store instead of emptying the old one, so clones stay open with their rows.
// Cursor and lock type fall back to the store's defaults, while MaxRecords stays because the
// cursor holds it.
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

// A handle without state counts as closed, and asking does not create any.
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

// Takes the column remembered for this text's address if the text still matches, else looks the
// name up. An unknown name gives -1, for which Item() raises ItemNotFound.
Field& Recordset::Fields(const char* utf8Name)
{
    RecordsetData& d = data();
    const int hinted = d.store->hintedColumn(utf8Name);
    return d.fields.Item(hinted >= 0 ? hinted : d.store->indexOf(utf8Name));
}

Field& Recordset::Fields(int index)
{
    return data().fields.Item(index);
}

void Recordset::MoveFirst()
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    d.finishEdit();
    long p = 0;
    while (p < long(d.view.size()) && !d.visible(d.view[p]))
        ++p;
    // When no row is visible, p has run to the end and the cursor goes to BOF.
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

// From the last visible row this goes to EOF without an error; another call there raises
// NoCurrentRecord. The check precedes finishEdit(), so a refused move does not touch the edit.
void Recordset::MoveNext()
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    if (d.atEOF())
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
    if (d.atBOF())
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
    // With five rows of which index 2 is not visible, one step from 1 lands on 3, and ten steps
    // return 5, which is EOF. Zero steps return p as it is, visible or not.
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

// Finds a row's place in the present view by its id, which stays the same when sorting changes the
// place. A value that is no number, or the id of a row not visible in this view, raises
// BadArguments.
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

// Counts from the current row or from either end: 2 from adBookmarkFirst lands on the third
// visible row. Running off an end stops at BOF or EOF, but a cursor already there raises
// NoCurrentRecord when asked to step further out.
void Recordset::Move(long numRecords, BookmarkEnum start)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    d.finishEdit();
    long base = d.pos;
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

// The type tells a bookmark from a BookmarkEnum number, as Bookmark() gives a Double: a Long 3 is
// read as the enum even when a row has id 3. Empty means the current row.
void Recordset::Move(long numRecords, const vb::Variant& startBookmark)
{
    if (startBookmark.isEmpty()) {
        Move(numRecords, adBookmarkCurrent);
        return;
    }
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
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    return d.atBOF();
}

bool Recordset::EOF() const
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
    return d.atEOF();
}

long Recordset::RecordCount() const
{
    if (!d_ || !d_->isOpen())
        return -1;
    d_->sync();
    // Rows deleted since the view was built are still in it and have to be subtracted: 10 rows
    // with 2 hidden count as 8.
    return long(d_->view.size()) - d_->hidden;
}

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
    // The position counts visible rows from 1 and is not the index in the view: at index 3, with
    // index 1 not visible, it is 3.
    long n = 0;
    for (long i = 0; i <= d.pos; ++i)
        if (d.visible(d.view[i]))
            ++n;
    return n;
}

// Reverse of AbsolutePosition(): takes that many visible steps from before the first row. A
// position outside 1 to RecordCount() raises before the edit is finished.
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
    // current() accepts a deleted row, so the bookmark can still be read after a delete, until the
    // cursor moves.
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
    // Looked up before finishEdit(), so an unknown bookmark raises with the edit still open.
    const long p = indexOfBookmark(d, bookmark);
    d.finishEdit();
    d.moveTo(p);
}

// The starting row is tested too, so repeating a search needs a skipRecords of 1 to get past the
// last hit. A search without a hit raises nothing and ends at EOF, or at BOF when going backward.
void Recordset::Find(const QString& criteria, long skipRecords, SearchDirectionEnum direction,
                     const vb::Variant& start)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.sync();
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
        // The skip counts places in the view, including rows not visible: from 4 with a skip of 1
        // the search starts at 3. From EOF without a skip, p is brought back to the last row.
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
        p += skipRecords;
        // From BOF without a skip p is -1, and the search starts at the first row.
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
        // Criteria that do not parse raise here, before the old filter is touched.
        d.filter = parseCriteria(text, *d.store, false);
        d.filterText = criteria;
    }
    // Text and group exclude each other: setting either clears the other.
    d.filterGroup = adFilterNone;
    // The old position is an index into the view about to be replaced.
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
    // adFilterFetchedRecords is treated as no filter, and Filter() reads it back as adFilterNone.
    d.filterGroup = group == adFilterFetchedRecords ? adFilterNone : group;
    d.pos = -1;
    d.rebuildView();
}

// A string is taken as criteria even if it holds digits, Null and Empty lift the filter, and other
// values are read as a group number.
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

void Recordset::setSort(const QString& sort)
{
    RecordsetData& d = data();
    d.requireOpen();
    d.finishEdit();
    // Parsed before sortText changes, so a text that raises leaves the old keys and their text in
    // step.
    d.sort = parseSort(sort, *d.store);
    d.sortText = sort;
    d.pos = -1;
    d.rebuildView();
}

Connection Recordset::ActiveConnection() const
{
    RecordsetData& d = data();
    return Connection(d.store->connection);
}

// The connection belongs to the store, so clones change with it. An empty handle disconnects and
// keeps the rows; a closed connection raises InvalidConnection.
void Recordset::setActiveConnection(const Connection& connection)
{
    RecordsetData& d = data();
    if (!connection.d_) {
        d.store->connection.reset();
        return;
    }
    if (!connection.d_->open)
        raiseInvalidConnection();
    d.store->connection = connection.d_;
}

void Recordset::setActiveConnection(std::nullptr_t)
{
    data().store->connection.reset();
}
// The clone works on the same store, and so has the same rows, connection and lock type; lockType
// is not used. Its view is its own and starts without this cursor's filter, sort, position or
// MaxRecords.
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

void Recordset::setMaxRecords(long maxRecords)
{
    // Kept by the cursor and not by the store, so the value outlasts Close() and applies to the
    // next Open() with a statement.
    data().maxRecords = maxRecords < 0 ? 0 : maxRecords;
}

}  // namespace ado
