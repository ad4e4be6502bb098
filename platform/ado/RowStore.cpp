/*
 * Hands out rows and cells from large blocks, so that their addresses stay fixed while the store
 * grows and pointers in views and rows remain valid. Memory and object lifetime are separate here:
 * blocks are raw, and objects are built in them one at a time.
 */
#include "platform/ado/Internal.h"

#include <algorithm>
#include <memory>

// Where a store keeps its rows and the values of the fetched ones.

namespace ado::detail {

// Frees memory without running any Row destructor, so the rows must have been destroyed before.
RowBlocks::~RowBlocks()
{
    for (Row* b : blocks_)
        ::operator delete(static_cast<void*>(b), std::align_val_t(alignof(Row)));
}

Row* RowBlocks::make()
{
    if (used_ == kRowsPerBlock) {
        blocks_.push_back(
            static_cast<Row*>(::operator new(sizeof(Row) * kRowsPerBlock, std::align_val_t(alignof(Row)))));
        used_ = 0;
    }
    return new (blocks_.back() + used_++) Row();
}

Row* RowStore::addRow()
{
    Row* r = rowBlocks.make();
    rows.emplace_back(r);
    r->values.assign(meta.size(), vb::Variant::Null());
    // Taken after the row is appended, so ids start at 1.
    r->id = int(rows.size());
    r->state = RowState::New;
    ++epoch;
    return r;
}

Row* RowStore::addFetchedRow(const vb::Variant* values)
{
    Row* r = rowBlocks.make();
    rows.emplace_back(r);
    r->id = int(rows.size());
    // Points into the cell blocks without copying.
    r->cells = values;
    return r;
}

vb::Variant* CellBlocks::room(size_t n)
{
    // A row's cells must lie side by side: with 3 places left and 5 needed, a new block is started
    // and the 3 stay unused. The space is not counted as used until the caller has built the
    // values.
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < n) {
        const size_t capacity = std::max(n, kCellsPerBlock);
        auto* cells = static_cast<vb::Variant*>(
            ::operator new(sizeof(vb::Variant) * capacity, std::align_val_t(alignof(vb::Variant))));
        blocks_.push_back({cells, 0, capacity});
    }
    return blocks_.back().cells + blocks_.back().used;
}

void CellBlocks::clear()
{
    for (const Block& b : blocks_) {
        std::destroy_n(b.cells, b.used);
        ::operator delete(static_cast<void*>(b.cells), std::align_val_t(alignof(vb::Variant)));
    }
    blocks_.clear();
}

}  // namespace ado::detail
