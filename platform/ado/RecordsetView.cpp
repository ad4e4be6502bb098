/*
 * Builds the view, the list of row pointers through which a recordset reads its store, and finds
 * columns by name. rebuildView filters the store's rows, has sortView order them and puts the
 * cursor back on its row. sync repeats this only when the store's epoch differs from knownEpoch,
 * so a change that leaves the epoch alone, such as setting a field, does not reorder or drop rows.
 * Column lookups go through a small table of hints keyed by the address of the name.
 */
#include "platform/ado/Criteria.h"
#include "platform/ado/Internal.h"

#include <algorithm>
#include <cstring>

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
        // For example 9007199254740993 as a double becomes 9007199254740992, and the two would
        // compare as equal.
        c.kind = SortCell::Other;  // beyond a double's exact range: compared as variants
        break;
    default:
        c.kind = SortCell::Number;
        try {
            c.number = v.type() == vb::VarType::Date ? v.toOADate() : v.toDouble();
        } catch (const vb::ErrObject&) {
            // A value that does not convert is left to compareValues too, so one odd value does
            // not stop the sort.
            c.kind = SortCell::Other;
        }
        break;
    }
    return c;
}

// Sorts row numbers instead of rows, because cells[k] is laid out in the order the view had at the
// start. The view must therefore stay unchanged until the sort is over. Ascending, the texts b,
// Null, A give the order 1, 2, 0, that is Null, A, b.
void sortView(std::vector<Row*>& view, const std::vector<RecordsetData::SortKey>& keys, const RowStore& store)
{
    const size_t n = view.size();
    std::vector<std::vector<SortCell>> cells(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        cells[k].reserve(n);
        for (const Row* r : view)
            cells[k].push_back(sortCell(store.valueOf(*r, keys[k].column)));
    }
    std::vector<std::uint32_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = std::uint32_t(i);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const SortCell& x = cells[k][a];
            const SortCell& y = cells[k][b];
            int c;
            // Null comes before every value and equals another Null; a descending key turns this
            // round and puts nulls last.
            if (x.kind == SortCell::Null || y.kind == SortCell::Null)
                c = x.kind == y.kind ? 0 : (x.kind == SortCell::Null ? -1 : 1);
            else if (x.kind == SortCell::Number && y.kind == SortCell::Number)
                c = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
            else if (x.kind == SortCell::Text && y.kind == SortCell::Text)
                c = QString::compare(x.text, y.text, Qt::CaseSensitive);
            else
                c = compareValues(store.valueOf(*view[a], keys[k].column),
                                  store.valueOf(*view[b], keys[k].column));
            if (c != 0)
                return keys[k].descending ? c > 0 : c < 0;
        }
        // Rows equal in all keys count as neither before nor after, and the stable sort leaves
        // them in store order.
        return false;
    });
    std::vector<Row*> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = view[order[i]];
    view.swap(sorted);
}

}  // namespace

namespace {

RowStore::NameHint& hintOf(std::array<RowStore::NameHint, 8>& hints, const void* text)
{
    return hints[RowStore::hintSlot(text)];
}

template <typename Name>
int findColumn(const std::vector<FieldMeta>& meta, std::array<RowStore::NameHint, 8>& hints, const void* text,
               const Name& name)
{
    RowStore::NameHint& h = hintOf(hints, text);
    // A hint is only a guess: the same address may hold another name by now, or the metadata may
    // have changed. So the index is checked against the size and the name is compared again before
    // it is used.
    if (h.text == text && h.column >= 0 && size_t(h.column) < meta.size()) {
        const QString& known = meta[size_t(h.column)].name;
        if (known == name || known.compare(name, Qt::CaseInsensitive) == 0)
            return h.column;
    }
    for (size_t i = 0; i < meta.size(); ++i) {
        if (meta[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            // The length of -1 says that no copy of the name is kept yet; the const char* overload
            // adds one.
            h = RowStore::NameHint{text, int(i), -1, {}};
            return int(i);
        }
    }
    return -1;
}

}  // namespace

int RowStore::indexOf(const QString& name) const
{
    return findColumn(meta, nameHints, name.constData(), name);
}

int RowStore::indexOf(const char* utf8) const
{
    if (const int hinted = hintedColumn(utf8); hinted >= 0)
        return hinted;
    RowStore::NameHint& h = hintOf(nameHints, utf8);
    const size_t n = std::strlen(utf8);
    // Latin-1 and UTF-8 agree only below 0x80: é is two bytes in UTF-8 and would be read as two
    // letters. Such names go through QString instead.
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(utf8[i]) >= 0x80)
            return indexOf(QString::fromUtf8(utf8, qsizetype(n)));
    const int column = findColumn(meta, nameHints, utf8, QLatin1StringView(utf8, qsizetype(n)));
    // findColumn has just filled or confirmed this same slot, so the copied bytes belong to the
    // column found. A name too long for the buffer is still found, without a copy.
    if (column >= 0 && n < sizeof h.bytes) {
        std::memcpy(h.bytes, utf8, n);
        h.length = int(n);
    }
    return column;
}

bool RowStore::hasPending() const
{
    // A removed row, such as a cancelled AddNew, no longer counts as work to be saved.
    for (const auto& r : rows)
        if (!r->removed && r->pending())
            return true;
    return false;
}

RecordsetData::RecordsetData() : store(std::make_shared<RowStore>()), fields(this) {}

// Destroys the existing Field objects, so pointers to them from before the call become invalid.
// Each new one knows its column by index, which is why this has to follow any change to the
// metadata.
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

// Tells two cases apart for the caller: no row at the cursor at all, or a row that is there but
// deleted.
void RecordsetData::raiseNotCurrent() const
{
    if (!current())
        raiseNoCurrentRecord(kRecordsetSource);
    raise(ErrorText::DeletedRow, kRecordsetSource);
}

void RecordsetData::rebuildView()
{
    // Read before the view is cleared, since the position means nothing without the old list.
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
        sortView(view, sort, *store);
    knownEpoch = store->epoch;
    hidden = 0;
    pos = -1;
    // If B was current in A, B, C and the filter now drops B, the position falls to 0, which is A.
    // An empty view leaves it at -1.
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
    // For 3 rows the range is -1 (before the first) to 3 (past the last), so 10 becomes 3 and -5
    // becomes -1.
    pos = std::clamp<long>(p, -1, long(view.size()));
}

}  // namespace ado::detail
