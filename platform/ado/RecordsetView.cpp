#include "platform/ado/Criteria.h"
#include "platform/ado/Internal.h"

#include <algorithm>

// What a recordset shows of its rows: the rows themselves, filter, sort and position.

namespace ado::detail {

namespace {

// Sort keys are taken out of the rows once: numbers and dates as doubles, texts case-folded,
// so the comparisons of the sort itself are plain ones.
struct SortCell {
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
        c.text = v.toString().toCaseFolded();
        break;
    case vb::VarType::LongLong:
        c.kind = SortCell::Other;  // beyond a double's exact range: compared as variants
        break;
    default:
        c.kind = SortCell::Number;
        try {
            c.number = v.type() == vb::VarType::Date ? v.toOADate() : v.toDouble();
        } catch (const vb::ErrObject&) {
            c.kind = SortCell::Other;
        }
        break;
    }
    return c;
}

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
        return false;
    });
    std::vector<Row*> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = view[order[i]];
    view.swap(sorted);
}

}  // namespace

int RowStore::indexOf(const QString& name) const
{
    for (size_t i = 0; i < meta.size(); ++i)
        if (meta[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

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

Row* RowStore::addFetchedRow()
{
    rows.push_back(std::make_unique<Row>());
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

bool RecordsetData::visible(const Row* r) const
{
    if (r->removed)
        return false;
    if (r->state == RowState::Deleted)
        return filterGroup == adFilterPendingRecords || filterGroup == adFilterConflictingRecords ||
               filterGroup == adFilterAffectedRecords;
    return true;
}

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

void RecordsetData::sync()
{
    if (store->epoch != knownEpoch)
        rebuildView();
}

void RecordsetData::moveTo(long p)
{
    pos = std::clamp<long>(p, -1, long(view.size()));
}

}  // namespace ado::detail
