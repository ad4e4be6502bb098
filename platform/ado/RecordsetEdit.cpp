/*
 * Edits go straight into the current row of the store, and a copy taken beforehand in the edit
 * fields is what undoes them. setValue starts an edit through beginEdit, AddNew starts one on a
 * fresh row, and finishEdit drops the copy, which is how Update accepts the values. Rows are left
 * marked New, Modified or Deleted until CancelBatch takes the marks back. Adding, deleting and
 * cancelling raise the store's epoch; knownEpoch takes it over at once where the view must keep
 * its order.
 */
#include "platform/ado/Recordset.h"

#include "platform/ado/Internal.h"

// Editing: the edit buffer of the current row, and AddNew, Update, CancelUpdate, Delete and
// CancelBatch with the row status they leave.

namespace ado {

using namespace detail;

namespace detail {

// Accepts the edit rather than undoing it: the new values are already in the row, so only the copy
// goes. A CancelUpdate after this finds no edit and returns.
void RecordsetData::finishEdit()
{
    if (editMode == adEditNone && !editRow)
        return;  // every move of a walk comes here
    editMode = adEditNone;
    editRow = nullptr;
    editValues.clear();
    editDirty.clear();
    editOriginal.clear();
}

// The early return keeps the copy from before the first change, so setting two fields and
// cancelling undoes both. It also leaves adEditAdd in place for a row made by AddNew. Starting on
// another row accepts the previous edit first.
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
    const vb::Variant v = coerce(value, store->meta[column]);
    // A fetched row starts with its values behind `cells`, so it is expanded before beginEdit
    // copies r.values.
    store->expand(r);
    beginEdit(r);
    // A New row stays New whatever is set in it, and a Modified one keeps the original it already
    // has.
    if (r.state == RowState::Unmodified) {
        r.keepOriginal();
        r.state = RowState::Modified;
    }
    r.values[column] = v;
    if (r.dirty.empty())
        r.dirty.assign(store->meta.size(), false);
    r.dirty[column] = true;
    ++r.version;
}

}  // namespace detail

void Recordset::AddNew()
{
    RecordsetData& d = data();
    d.requireOpen();
    if (d.store->lockType == adLockReadOnly)
        raiseNotUpdatable();
    d.sync();
    d.finishEdit();
    d.addFrom = d.current();
    d.addFromEOF = d.pos >= long(d.view.size());
    Row* r = d.store->addRow();
    d.view.push_back(r);
    // Takes over the epoch that addRow raised. Otherwise the next sync would rebuild the view, and
    // the filter or sort could drop or move the new row.
    d.knownEpoch = d.store->epoch;
    d.pos = long(d.view.size()) - 1;
    d.editRow = r;
    d.editMode = adEditAdd;
    d.editState = RowState::New;
}

void Recordset::Update()
{
    RecordsetData& d = data();
    d.requireOpen();
    if (d.store->lockType == adLockReadOnly)
        raiseNotUpdatable();
    d.finishEdit();
}

void Recordset::CancelUpdate()
{
    RecordsetData& d = data();
    d.requireOpen();
    if (d.editMode == adEditNone || !d.editRow)
        return;
    Row* r = d.editRow;
    if (d.editMode == adEditAdd) {
        // Picks up other changes to the store first, because the epoch is taken over below without
        // a rebuild and they would be missed.
        d.sync();
        r->removed = true;
        ++d.store->epoch;
        d.finishEdit();
        // Back to the row that was current before the add; the rest of the view (its order,
        // rows edited since the filter was set) stays as it was.
        d.view.erase(std::remove(d.view.begin(), d.view.end(), r), d.view.end());
        d.knownEpoch = d.store->epoch;
        // With rows A, B, C and B current, the new row stood at position 3; after the cancel B is
        // found again at 1.
        auto it = d.addFrom ? std::find(d.view.begin(), d.view.end(), d.addFrom) : d.view.end();
        if (it != d.view.end())
            d.pos = long(it - d.view.begin());
        else
            d.pos = d.addFromEOF ? long(d.view.size()) : -1;
        d.addFrom = nullptr;
        return;
    }
    r->values = d.editValues;
    r->dirty = d.editDirty;
    r->original = d.editOriginal;
    r->state = d.editState;
    ++r->version;
    d.finishEdit();
}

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
        if (r->state == RowState::New && !r->sent) {
            r->removed = true;  // never reached the database: gone at once
            r->state = RowState::Deleted;
        } else {
            d.store->expand(*r);
            r->keepOriginal();
            r->state = RowState::Deleted;
            ++r->version;
        }
        // Such a row keeps its place in the view, so it is counted until rebuildView leaves it out
        // and resets the count.
        if (!d.visible(r))
            ++d.hidden;
    }
    // The row stays current (marked deleted) until the cursor moves.
    ++d.store->epoch;
    // Without this the next sync would rebuild the view and move the cursor off the deleted row.
    d.knownEpoch = d.store->epoch;
}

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
        // Takes in the rows that the filter keeps out of the view.
        for (auto& up : d.store->rows)
            targets.push_back(up.get());
    }
    for (Row* r : targets) {
        if (r->removed || !r->pending() || r->sent)
            continue;
        if (r->state == RowState::New) {
            r->removed = true;
            continue;
        }
        // A field changed from 5 to 7 goes back to 5 here; a row without an original keeps its
        // values.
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
    if (r->conflict)
        s |= adRecConcurrencyViolation;
    return s;
}

EditModeEnum Recordset::EditMode() const
{
    return d_ ? d_->editMode : adEditNone;
}

}  // namespace ado
