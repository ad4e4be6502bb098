#pragma once

#include "platform/ado/Connection.h"
#include "platform/ado/Enums.h"
#include "platform/ado/Field.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>
#include <cstddef>
#include <cstdio>
#include <memory>

// The recordset's EOF() clashes with the C library's macro; the macro is not used here.
#ifdef EOF
#undef EOF
#endif

namespace ado {

enum EditModeEnum : int {
    adEditNone = 0,
    adEditInProgress = 1,
    adEditAdd = 2,
    adEditDelete = 4,
};

// A recordset handle: an object reference. Copies share the recordset; Clone() gives a second
// cursor over the same rows. A default handle is Nothing and becomes a new, closed recordset
// at its first use (like "Dim rs As New Recordset").
//
// Client-side and disconnected: Open fetches every row; detaching (setActiveConnection(nullptr))
// keeps them; reading, moving, Find, Filter, Sort and editing need no connection. Changes stay
// pending until UpdateBatch sends them on the active connection; inside a transaction they are
// accepted only when it commits.
class Recordset {
public:
    Recordset() = default;
    static Recordset New();
    bool isNothing() const { return !d_; }
    void reset() { d_.reset(); }  // Set rs = Nothing
    bool sameObject(const Recordset& other) const { return d_ == other.d_; }

    // Opens a statement (T-SQL, "?" placeholders bound in order) on an open connection and
    // fetches every row. The recordset stays attached to the connection until detached.
    void Open(const QString& sql, const Connection& connection, CursorTypeEnum cursorType = adOpenForwardOnly,
              LockTypeEnum lockType = adLockReadOnly, const QList<vb::Variant>& params = {},
              long options = -1);
    // Opens an empty in-memory recordset over the appended fields.
    void Open();
    void Close();
    ObjectStateEnum State() const;
    QString Source() const;

    ado::Fields& Fields();
    Field& Fields(const QString& name);
    Field& Fields(const char* utf8Name);
    Field& Fields(int index);
    Field& operator()(const QString& name) { return Fields(name); }
    Field& operator()(const char* utf8Name) { return Fields(utf8Name); }
    Field& operator()(int index) { return Fields(index); }

    // Moving on an empty recordset leaves BOF and EOF true; MoveNext at EOF and MovePrevious
    // at BOF raise NoCurrentRecord. Moving off an edited row accepts the edit (Update).
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long numRecords, BookmarkEnum start = adBookmarkCurrent);
    void Move(long numRecords, const vb::Variant& startBookmark);
    bool BOF() const;
    bool EOF() const;
    long RecordCount() const;       // rows visible through the filter; -1 when closed
    long AbsolutePosition() const;  // from 1, or a PositionEnum value
    void setAbsolutePosition(long position);
    vb::Variant Bookmark() const;  // a Double, valid for the life of the rows
    void setBookmark(const vb::Variant& bookmark);

    // One condition "Field op value" (op: = <> < > <= >= LIKE; value 'text', #date#, a number
    // or Null; LIKE takes * or % wildcards). Texts compare without regard to case. Searches
    // from the current row (or the start bookmark) after skipRecords rows; when nothing
    // matches the recordset is left at EOF (forward) or BOF (backward).
    void Find(const QString& criteria, long skipRecords = 0, SearchDirectionEnum direction = adSearchForward,
              const vb::Variant& start = vb::Variant());

    // Filter: a criteria text (conditions joined by AND / OR, parentheses allowed), or a
    // FilterGroupEnum constant; "" and adFilterNone clear it. Setting it moves to the first row.
    vb::Variant Filter() const;
    void setFilter(const QString& criteria);
    void setFilter(const char* criteria) { setFilter(QString::fromUtf8(criteria)); }
    void setFilter(FilterGroupEnum group);
    void setFilter(const vb::Variant& criteriaOrGroup);
    // Sort: "Field [ASC|DESC], ..."; "" restores the fetch order. Moves to the first row.
    QString Sort() const;
    void setSort(const QString& sort);

    void AddNew();
    void Update();
    // Undoes the edit of the current row; after AddNew, drops the new row and goes back to the
    // row that was current before it.
    void CancelUpdate();
    // The deleted row stays current (BOF and EOF false, even for the last row) until the cursor
    // moves; moving steps over it.
    void Delete(AffectEnum affect = adAffectCurrent);
    void CancelBatch(AffectEnum affect = adAffectAll);
    long Status() const;  // RecordStatusEnum flags of the current row
    EditModeEnum EditMode() const;

    Connection ActiveConnection() const;  // Nothing when detached
    void setActiveConnection(const Connection& connection);
    void setActiveConnection(std::nullptr_t);

    // Sends the pending rows (adAffectAll, or adAffectCurrent for the current row) as
    // parameterised INSERT / UPDATE / DELETE by key on the active connection. UPDATE and DELETE
    // also match the original values of the columns that UpdateCriteria names, texts exactly
    // (case included, whatever the column's collation); a statement that touches no row is a
    // ConcurrencyViolation error (rows marked adRecConcurrencyViolation, see
    // adFilterConflictingRecords). Identity values come back into the inserted rows.
    // A recordset built in memory (Open() over appended fields) has no database: its batch
    // accepts the pending changes where they are, so OriginalValue and Status then tell
    // what changed since.
    void UpdateBatch(AffectEnum affect = adAffectAll);
    // adCriteriaUpdCols (the default): the changed columns; adCriteriaAllCols: every column
    // but long ones, so a row another user changed anywhere, or marked deleted, is a conflict.
    UpdateCriteriaEnum UpdateCriteria() const;
    void setUpdateCriteria(UpdateCriteriaEnum criteria);

    Recordset Clone(LockTypeEnum lockType = adLockUnspecified) const;

    CursorTypeEnum CursorType() const;
    void setCursorType(CursorTypeEnum cursorType);
    LockTypeEnum LockType() const;
    void setLockType(LockTypeEnum lockType);
    CursorLocationEnum CursorLocation() const { return adUseClient; }
    long MaxRecords() const;  // 0: every row
    void setMaxRecords(long maxRecords);

private:
    friend class Connection;
    explicit Recordset(std::shared_ptr<detail::RecordsetData> d) : d_(std::move(d)) {}
    // Inline: every move and read of a walk passes here.
    detail::RecordsetData& data() const { return d_ ? *d_ : create(); }
    detail::RecordsetData& create() const;
    mutable std::shared_ptr<detail::RecordsetData> d_;
};

}  // namespace ado
