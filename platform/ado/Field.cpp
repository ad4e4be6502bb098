/*
 * Answers for one column by reading the recordset's store at each call, so a Field holds no copy
 * of metadata or values. The metadata getters also work on a closed recordset, while Value() and
 * OriginalValue() need it open and on a row that is not deleted. Lookups by name end in the
 * ordinal overload of Item(), where -1 raises ItemNotFound. Append() extends the metadata first
 * and then has the Field objects rebuilt from it.
 */
#include "platform/ado/Field.h"

#include "platform/ado/Internal.h"

namespace ado {

using namespace detail;

namespace {


}  // namespace

// ---- Field ---------------------------------------------------------------------------------

QString Field::Name() const
{
    return rs_->store->meta[index_].name;
}

DataTypeEnum Field::Type() const
{
    return rs_->store->meta[index_].type;
}

long Field::DefinedSize() const
{
    return rs_->store->meta[index_].definedSize;
}

int Field::Precision() const
{
    return rs_->store->meta[index_].precision;
}

int Field::NumericScale() const
{
    return rs_->store->meta[index_].scale;
}

long Field::Attributes() const
{
    return rs_->store->meta[index_].attributes;
}

bool Field::IsAutoIncrement() const
{
    return rs_->store->meta[index_].autoIncrement;
}

QString Field::BaseTableName() const
{
    return rs_->store->meta[index_].baseTable;
}

QString Field::BaseColumnName() const
{
    return rs_->store->meta[index_].baseColumn;
}

long Field::ActualSize() const
{
    const vb::Variant v = Value();
    // An absent value has size 0, and a non-text value has its defined size whatever it holds:
    // "abc" in a 50-character field gives 3.
    if (v.isNull() || v.isEmpty())
        return 0;
    if (isTextType(Type()))
        return v.toString().size();
    return DefinedSize();
}

vb::Variant Field::Value() const
{
    rs_->requireOpen(kFieldSource);
    return rs_->store->valueOf(rs_->requireCurrent(), index_);
}

void Field::setValue(const vb::Variant& value)
{
    rs_->setValue(index_, value);
}

vb::Variant Field::OriginalValue() const
{
    rs_->requireOpen(kFieldSource);
    const Row& r = rs_->requireCurrent();
    if (r.state == RowState::New)
        return vb::Variant::Null();
    // A fetched row without values of its own has not been changed yet, so its shared cells are
    // still the originals.
    if (r.values.empty())
        return rs_->store->valueOf(r, index_);
    return r.originalValues()[index_];
}

// ---- Fields --------------------------------------------------------------------------------

long Fields::Count() const
{
    return long(rs_->store->meta.size());
}

int Fields::indexOf(const QString& name) const
{
    return rs_->store->indexOf(name);
}

void Fields::raiseNotFound()
{
    raise(ErrorText::ItemNotFound, kFieldsSource);
}

Field& Fields::Item(const QString& name)
{
    return Item(rs_->store->indexOf(name));
}

Field& Fields::Item(const char* utf8Name)
{
    return Item(rs_->store->indexOf(utf8Name));
}

void Fields::Append(const QString& name, DataTypeEnum type, long definedSize, long attributes)
{
    RowStore& s = *rs_->store;
    if (s.open)
        raiseOpen(kFieldsSource);
    // The lookup ignores case, so "ID" is refused when "Id" exists.
    if (s.indexOf(name) >= 0)
        raise(ErrorText::AlreadyInCollection, kFieldsSource);
    FieldMeta m;
    m.name = name;
    m.type = type;
    m.definedSize = definedSize;
    // Negative attributes mean no flags; the updatable flag is added below unless the field is a
    // row id.
    m.attributes = attributes < 0 ? 0 : attributes;
    fillTypeDefaults(m);
    if (!(m.attributes & adFldRowID))
        m.attributes |= adFldUpdatable;
    s.meta.push_back(m);
    rs_->buildFields();
}

}  // namespace ado
