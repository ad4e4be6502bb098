#include "platform/ado/Internal.h"

// Where a store keeps its rows and the values of the fetched ones.

namespace ado::detail {

RowBlocks::~RowBlocks()
{
    for (Row* b : blocks_)
        ::operator delete(static_cast<void*>(b), std::align_val_t(alignof(Row)));
}

Row* RowBlocks::make()
{
    if (used_ == kRowsPerBlock) {
        blocks_.push_back(static_cast<Row*>(
            ::operator new(sizeof(Row) * kRowsPerBlock, std::align_val_t(alignof(Row)))));
        used_ = 0;
    }
    return new (blocks_.back() + used_++) Row();
}

Row* RowStore::addRow()
{
    Row* r = rowBlocks.make();
    rows.emplace_back(r);
    r->values.assign(meta.size(), vb::Variant::Null());
    r->id = int(rows.size());
    r->state = RowState::New;
    ++epoch;
    return r;
}

Row* RowStore::addFetchedRow()
{
    Row* r = rowBlocks.make();
    rows.emplace_back(r);
    r->id = int(rows.size());
    return r;
}

}  // namespace ado::detail
